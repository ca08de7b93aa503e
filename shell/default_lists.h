#pragma once
#include <string>
#include <vector>
namespace lumivex {
const std::vector<std::string>& DefaultClassList(int index);
}
