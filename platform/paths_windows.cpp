#include <windows.h>

#include "platform/paths.h"
#include "platform/windows_text.h"

namespace lumivex {

std::string FileNameOf(const std::string& path) {
  // In double-byte code pages (932 and its kin) a trail byte can be 0x5C, so
  // the bytes are walked a character at a time.
  std::size_t start = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = path[i];
    if (c == '\\' || c == '/' || c == ':') {
      start = i + 1;
    } else if (::IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < path.size()) {
      ++i;
    }
  }
  return path.substr(start);
}

std::filesystem::path PathOf(const std::string& name) {
  return std::filesystem::path(WideFromSystem(name));
}

std::string NameOf(const std::filesystem::path& path) {
  return SystemFromWide(path.native());
}

std::string NameForUnitText(const std::string& name) {
  // Under the manifest's UTF-8 the process's code page is not the user's.
  DWORD code_page = 0;
  if (::GetLocaleInfoEx(
          LOCALE_NAME_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
          reinterpret_cast<LPWSTR>(&code_page), sizeof(code_page) / sizeof(WCHAR)) == 0 ||
      code_page == 0 || code_page == CP_UTF8 || code_page == ::GetACP() || name.empty()) {
    return name;
  }
  const std::wstring wide = WideFromSystem(name);
  const int size = static_cast<int>(wide.size());
  BOOL lossy = FALSE;
  const int length = ::WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                                           nullptr, 0, nullptr, &lossy);
  if (length <= 0 || lossy) return name;
  std::string text(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide.data(), size, text.data(), length,
                        nullptr, nullptr);
  return text;
}

}  // namespace lumivex
