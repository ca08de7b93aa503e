#!/usr/bin/env python3
"""Compiles the units of the corpus forms against the LCL.

    corpus.py CONVERTER CORPUS_DIR WORKDIR

Each form is converted with a companion unit that names the LCL's units and a
stub unit; the stub unit starts empty and grows, compile by compile, by what
the LCL lacks: a class (a control of that name, or a subclass of the LCL
class a statement wants it to be), a property of a stub class or of an LCL
class (a Variant field; an LCL class is shadowed by a subclass of the same
name), a nested property ("A.B := value": A becomes a class of its own, B a
field typed from the value: a set, a component, a number, a string), a value
identifier (a constant). What remains is the reason a unit does not compile;
what the converter wrote wrong is named as such.
Prints one line per form and a table of counts by reason.
"""

import collections
import concurrent.futures
import glob
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

LCL_UNITS = ("SysUtils, Classes, Variants, Graphics, Controls, Forms, Dialogs, StdCtrls, "
             "LCLType, ExtCtrls, Buttons, ComCtrls, Menus, Grids, MaskEdit, CheckLst, Spin, ActnList, "
             "ExtDlgs, DB, BufDataset, DBCtrls, DBGrids, FileCtrl, ImgList, Calendar, ColorBox, "
             "ValEdit, ToolWin, Arrow, EditBtn, DateTimePicker, PrintersDlgs, Notebk16, TabNotBk")

# Published by every stub class, so that common statements reach them.
STUB_PUBLISHED = ("Align", "Anchors", "Caption", "Color", "Constraints", "Enabled", "Font",
                  "Hint", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu",
                  "ShowHint", "TabOrder", "TabStop", "Visible", "OnClick", "OnDblClick")

MAX_ROUNDS = 40
EVENT = re.compile(r"(^|\.)(On|Before|After)[A-Z]\w*$")
ERROR = re.compile(r"^(\S+)\((\d+),(\d+)\) (?:Error|Fatal): (.*)$")


def fpc_flags(lcl, target):
    return ["-Mdelphi", "-vew", "-l-", "-Sh",
            f"-Fu{lcl}/lcl/units/{target}/gtk2", f"-Fu{lcl}/lcl/units/{target}",
            f"-Fu{lcl}/components/lazutils/lib/{target}", "-dLCL", "-dLCLgtk2"] + \
        [f"-Fu{lcl}/components/{package}/lib/{target}/gtk2"
         for package in ("datetimectrls", "printers", "cairocanvas")]


# A stub class stands for what its name says it is, so that it can be
# assigned where the LCL expects such a class.
STUB_BASES = (("PopupMenu", "TPopupMenu"), ("MainMenu", "TMainMenu"), ("Query", "TBufDataset"),
              ("Table", "TBufDataset"), ("DataSet", "TBufDataset"), ("Dataset", "TBufDataset"),
              ("DataSource", "TDataSource"), ("ImageList", "TImageList"))


def stub_base(name):
    return next((base for suffix, base in STUB_BASES if name.endswith(suffix)), "TCustomControl")


class Stubs:
    def __init__(self):
        self.classes = collections.OrderedDict()  # new class -> fields
        self.bases = {}  # new class -> the LCL class a unit's statement wants it to be
        self.shadowed = collections.OrderedDict()  # LCL class -> fields
        self.consts = []  # value identifiers
        self.collections = collections.OrderedDict()  # item class -> fields
        self.nested = collections.OrderedDict()  # class of a nested property -> fields

    def count(self):
        return (len(self.classes) + len(self.bases) + len(self.consts) + len(self.collections) +
                len(self.nested) + sum(len(f) for f in self.shadowed.values()) +
                sum(len(f) for f in self.classes.values()) +
                sum(len(f) for f in self.collections.values()) +
                sum(len(f) for f in self.nested.values()))

    def base(self, name):
        return self.bases.get(name) or stub_base(name)

    def fields_of(self, cls):
        """The stub fields of cls: its own for a class the LCL lacks, else
        those of the subclass that shadows the LCL's."""
        if cls in self.classes:
            return self.classes[cls]
        return self.shadowed.setdefault(cls, {})

    def grow_path(self, cls, path, statement, fields, leaf_type=None):
        """Grows what "A.B.C := value" needs on cls: A and B become classes of
        their own (unless typed already), C a field typed from the value (or
        of leaf_type). Returns whether anything was added."""
        table, owner, grown = self.fields_of(cls), cls, False
        value = statement.split(":=", 1)[1] if ":=" in statement else ""
        for i, part in enumerate(path[:-1]):
            nested = f"{owner}_{part}" if owner in self.nested else f"TStub_{owner}_{part}"
            if table.get(part, "Variant") == "Variant":
                # A font or picture on the way ("Label.Font.Style") is the LCL's.
                known = field_type(".".join(path[i:]) + " :=" + value, fields)
                table[part] = known if known in ("TFont", "TPicture") else nested
                grown = True
            if table[part] != nested:
                return grown  # a class of the LCL's: not ours to grow
            owner, table = nested, self.nested.setdefault(nested, {})
        if path[-1] not in table:
            table[path[-1]] = leaf_type or value_type(statement, fields)
            grown = True
        return grown

    def field(self, cls, path):
        """The table holding the last part of path on cls, or None."""
        table = self.classes.get(cls, self.shadowed.get(cls))
        for part in path[:-1]:
            if table is None:
                return None
            table = self.nested.get(table.get(part))
        return table

    def text(self):
        out = ["unit CorpusStubs;", "", "{$mode delphi}", "", "interface", "", "uses",
               "  " + LCL_UNITS + ";", ""]
        if self.consts:
            out.append("const")
            out += [f"  {c} = {i};" for i, c in enumerate(self.consts)]
            out.append("")
        if self.shadowed:
            out.append("type")
            out += [f"  {c}_LCL = {c};" for c in self.shadowed]
            out.append("")
        out.append("type")
        out += [f"  {name} = class;" for name in self.nested]
        # A collection of a class the LCL lacks holds items of its own class.
        # It takes strings too: where a property's class follows another
        # property (a "PropertiesClassName"), one component's part holds
        # items and another's strings.
        for item, fields in self.collections.items():
            out.append(f"  {item} = class(TCollectionItem)")
            if fields:
                out.append("  public")
                out += [f"    {f}: {t};" for f, t in fields.items()]
            out.append("  end;")
            out.append(f"  {item}s = class(TCollection)")
            out.append("  public")
            out.append(f"    function Add: {item}; overload;")
            out.append("    function Add(const S: string): Integer; overload;")
            out.append("  end;")
        # A nested property of a stub is an object of a class of its own.
        for name, fields in self.nested.items():
            out.append(f"  {name} = class(TPersistent)")
            if fields:
                out.append("  public")
                out += [f"    {f}: {t};" for f, t in fields.items()]
            out.append("  end;")
        for name, fields in self.shadowed.items():
            out.append(f"  {name} = class({name}_LCL)")
            out.append("  public")
            out += [f"    {f}: {t};" for f, t in fields.items()]
            out.append("  end;")
        for name, fields in self.classes.items():
            out.append(f"  {name} = class({self.base(name)})")
            if fields:
                out.append("  public")
                out += [f"    {f}: {t};" for f, t in fields.items()]
            if self.base(name) == "TCustomControl":
                out.append("  published")
                out += [f"    property {p};" for p in STUB_PUBLISHED if p not in fields]
            out.append("  end;")
        if not self.shadowed and not self.classes:
            out.append("  TCorpusStubsEmpty = record end;")
        out += ["", "implementation", ""]
        for item in self.collections:
            out += [f"function {item}s.Add: {item};", "begin",
                    f"  Result := {item}(inherited Add);", "end;", "",
                    f"function {item}s.Add(const S: string): Integer;", "begin",
                    "  Result := Count;", "end;", ""]
        out += ["end.", ""]
        return "\n".join(out)


def with_target(lines, index):
    """The component of the with block around line index, or None. Blocks of
    collection items inside it are passed over, open or closed."""
    depth = 0
    for i in range(index - 1, -1, -1):
        line = lines[i]
        if re.match(r"^\s+end;$", line):
            depth += 1
            continue
        m = re.match(r"^(\s+)with (\S+) do begin", line)
        if not m:
            continue
        if len(m.group(1)) == 2:
            return m.group(2) if depth == 0 else None
        if depth > 0:
            depth -= 1
    return None


def item_target(lines, index):
    """The collection of the item block around line index (its "with
    NAME.Add do begin" inside a component's block), or None."""
    depth = 0
    for i in range(index, -1, -1):
        line = lines[i]
        if re.match(r"^  with \S+ do begin", line):
            return None
        if i != index and re.match(r"^\s+end;$", line):
            depth += 1
        m = re.match(r"^\s+with (\w+(?:\.\w+)*)\.Add do begin$", line)
        if m and i != index:
            if depth == 0:
                return m.group(1)
            depth -= 1
    return None


def item_class(cls, collection):
    return f"TStubItem_{cls}_{collection.replace('.', '_')}"


def field_classes(lines):
    classes = {}
    for line in lines:
        m = re.match(r"^    (\w+) : (\w+);$", line)
        if m:
            classes[m.group(1)] = m.group(2)
    return classes


def field_type(statement, fields):
    """The type of a stub field that the statement can assign to."""
    value = statement.split(":=", 1)[1].strip().rstrip(";").strip() if ":=" in statement else ""
    if value in fields or value.startswith("Self."):
        return "TComponent"
    if re.match(r"^\w+\.((Bitmap|Icon|Graphic)\.)?LoadFromStream\(", statement):
        return "TPicture"
    if re.match(r"^\w*Font\.(Charset|Color|Height|Name|Pitch|Size|Style) :=", statement):
        return "TFont"
    if re.match(r"^\w+\.add\(", statement):
        return "TStrings"
    return "Variant"


def value_type(statement, fields):
    """The type of a field of a nested property's class, from the value the
    statement assigns."""
    value = statement.split(":=", 1)[1].strip().rstrip(";").strip() if ":=" in statement else ""
    if value == "[]":
        return "set of Byte"
    if re.match(r"^-?\d+$", value):
        return "Integer"
    if re.match(r"^-?\d+\.\d+(E[-+]?\d+)?$", value):
        return "Double"
    if value.startswith(("'", "#")):
        return "string"
    if value in ("True", "False"):
        return "Boolean"
    return field_type(statement, fields)


def reduce_error(message, line, lines, index, stubs, fields):
    """Adds a stub for the error, returning (reason, True), or gives the
    reason the unit cannot compile, returning (reason, False)."""
    statement = line.strip()
    missing = re.match(r'Identifier not found "(\w+)"', message)
    no_member = re.match(r'identifier idents no member "(\w+)"', message)
    if missing:
        ident = missing.group(1)
        if re.search(rf"(: {ident};|:= {ident}\.create\()", line):
            stubs.classes.setdefault(ident, {})
            return f"class the LCL lacks", True
        target = with_target(lines, index)
        prop = statement.split(":=")[0].strip() if ":=" in statement else ""
        cls = fields.get(target.split(".")[-1], "") if target else ""
        # A property of an item of a collection that a stub holds.
        collection = item_target(lines, index)
        item = item_class(cls, collection) if collection else None
        if item in stubs.collections and statement.startswith(ident):
            if ident not in stubs.collections[item]:
                stubs.collections[item][ident] = field_type(statement, fields)
                return "property of a collection item of a class the LCL lacks", True
        # A collection of a stub class, or one the LCL's class lacks.
        if statement == f"with {ident}.Add do begin" and cls:
            table = stubs.classes.get(cls)
            if table is None:
                table = stubs.shadowed.setdefault(cls, {})
            if ident not in table:
                stubs.collections.setdefault(item_class(cls, ident), collections.OrderedDict())
                table[ident] = item_class(cls, ident) + "s"
                return "collection of a class the LCL lacks", True
        if statement.startswith(ident) and target:
            if ident in ("Parent", "Left", "Top"):
                if "." in target:
                    # The with block failed already: the frame's class is not there.
                    return "a component of an inline frame (the frame's class is not there)", False
                return "converter: Parent, Left or Top on a component that is not a control", False
            # A component through a part ("ApplicationMenu.Menu := Bar1;"),
            # which a Variant cannot take: the part is a class of its own.
            path = re.match(rf"^({ident}(?:\.\w+)+)\s*:=", statement)
            if cls and path and field_type(statement, fields) == "TComponent":
                stubs.grow_path(cls, path.group(1).split("."), statement, fields)
                return ("nested property of a class the LCL lacks" if cls in stubs.classes else
                        "nested property the LCL lacks on one of its classes"), True
            if cls in stubs.classes:
                stubs.classes[cls].setdefault(ident, field_type(statement, fields))
                return "property of a class the LCL lacks", True
            if cls:
                stubs.shadowed.setdefault(cls, {}).setdefault(ident, field_type(statement, fields))
                return "property the LCL lacks on one of its classes", True
        if prop and EVENT.search(prop):
            return "converter: event written as code", False
        if re.search(rf":= {ident}\.\w", statement):
            return "a reference to a component of another form or data module", False
        # A name the designer gives a component (its class's and a number:
        # "DataSource1") that the unit does not hold, not a value ("A4", "Auto").
        if prop and "[" not in statement and re.match(r"^[A-Z][a-z]+[A-Za-z]*\d+$", ident):
            return "a reference to a component of another form or data module", False
        if prop and re.match(r"^[A-Za-z_]\w*$", ident):
            if ident not in stubs.consts:
                stubs.consts.append(ident)
            return "value the LCL lacks", True
        if statement.startswith(f"with {ident}."):
            return "a collection of a class the LCL lacks (the stub cannot know its items)", False
        return f"identifier not found ({ident})", False
    if no_member:
        member = no_member.group(1)
        target = with_target(lines, index)
        cls = fields.get(target.split(".")[-1], "") if target else ""
        if member.lower() == "add" and ".add(" in statement:
            return "converter: deeper string-list path", False
        if member == "LoadFromStream" or "LoadFromStream" in statement:
            prop = statement.split(".", 1)[0]
            if cls in stubs.classes and re.match(r"^\w+$", prop) and prop not in stubs.classes[cls]:
                # A picture property of a class the LCL lacks.
                stubs.classes[cls][prop] = "TPicture"
                return "property of a class the LCL lacks", True
            return "converter: binary data that is not a picture loaded as one", False
        # A collection of a nested property ("with Properties.Columns.Add do").
        collection = re.match(r"^with (\w+(?:\.\w+)+)\.Add do begin$", statement)
        if collection and cls and member != "Add":
            item = item_class(cls, collection.group(1))
            stubs.collections.setdefault(item, collections.OrderedDict())
            if stubs.grow_path(cls, collection.group(1).split("."), statement, fields, item + "s"):
                return "collection of a nested property of a class the LCL lacks", True
        if re.match(r"^with \S+\.\w+ do begin", statement):
            return "a component of an inline frame (the frame's class is not there)", False
        # A statement after the blocks names its component: "Pages1.ActivePage := Sheet2;".
        outside = re.match(r"^(\w+)\.(\w+)\s*:=", statement)
        if outside and outside.group(2) == member and fields.get(outside.group(1)):
            named = fields[outside.group(1)]
            if named in stubs.classes:
                stubs.classes[named].setdefault(member, field_type(statement, fields))
                return "property of a class the LCL lacks", True
            stubs.shadowed.setdefault(named, {}).setdefault(member, field_type(statement, fields))
            return "property the LCL lacks on one of its classes", True
        # A nested property ("DataController.DataSource := Source1;") that
        # a stub lacks, or that the LCL's class of the first part lacks: the
        # first parts become classes of their own on the component's class.
        path = re.match(r"^(\w+(?:\.\w+)+)\s*:=", statement)
        if path and cls and member in path.group(1).split(".")[1:]:
            if stubs.grow_path(cls, path.group(1).split("."), statement, fields):
                return ("nested property of a class the LCL lacks" if cls in stubs.classes else
                        "nested property the LCL lacks on one of its classes"), True
        return "nested property the LCL lacks", False
    if message.startswith(("Argument cannot be assigned to", "Variable identifier expected",
                           "No member is provided to access property")):
        # A name of the stub's ancestor or of the RTL (Text, Date) took the
        # statement: the stub gets a field of that name.
        target = with_target(lines, index)
        ident = statement.split(":=")[0].strip()
        cls = fields.get(target.split(".")[-1], "") if target else ""
        if re.match(r"^\w+$", ident) and cls:
            table = stubs.classes if cls in stubs.classes else stubs.shadowed.setdefault(cls, {})
            fields_of = table.setdefault(cls, {}) if table is stubs.classes else table
            if ident not in fields_of:
                fields_of[ident] = field_type(statement, fields)
                return "property of a class the LCL lacks", True
    if message.startswith("Incompatible type"):
        value = statement.split(":=", 1)[1].strip() if ":=" in statement else ""
        prop = statement.split(":=")[0].strip() if ":=" in statement else ""
        target = with_target(lines, index)
        cls = fields.get(target.split(".")[-1], "") if target else ""
        own = stubs.classes.get(cls)
        # The error names the set's type: a stub field of that type takes it.
        of_set = re.search(r'got "Set Of (\w+)" expected "Variant"', message)
        holder = stubs.field(cls, prop.split(".")) if of_set else None
        if holder is not None and holder.get(prop.split(".")[-1]) == "Variant":
            holder[prop.split(".")[-1]] = f"set of {of_set.group(1)}"
            return "property of a class the LCL lacks", True
        # A stub assigned where the LCL wants a class of its own (a data set)
        # is made a subclass of it.
        wanted = re.search(r'[Gg]ot "(\w+)",? expected "(\w+)"', message)
        if wanted and wanted.group(1) in stubs.classes and wanted.group(1) not in stubs.bases:
            stubs.bases[wanted.group(1)] = wanted.group(2)
            return "class the LCL lacks of a kind its name does not tell", True
        if value.startswith("[") and '"Variant"' in message:
            return "a set for a property of a stub (the stub cannot know its type)", False
        if value.startswith("["):
            return "a set member the LCL lacks", False
        if "ShortInt" in message or "Byte" in message:
            # A class the LCL lacks has its own type for a property of the
            # stub's LCL ancestor (a BorderStyle of its own): a field hides it.
            if own is not None and re.match(r"^\w+$", prop) and prop not in own:
                own[prop] = "Variant"
                return "property of a class the LCL lacks", True
            return "a value the LCL lacks for a property of its own type", False
        return "a property of another type in the LCL", False
    if message.startswith("range check error in set constructor"):
        return "a set member the LCL lacks", False
    if "Type is not automatable" in message:
        # A field met first through another part ("TitleFont.Color") takes
        # the type that this statement shows.
        target = with_target(lines, index)
        cls = fields.get(target.split(".")[-1], "") if target else ""
        table = stubs.classes.get(cls, stubs.shadowed.get(cls))
        first = statement.split(".", 1)[0]
        typed = field_type(statement, fields)
        if table is not None and table.get(first) == "Variant" and typed in ("TFont", "TPicture"):
            table[first] = typed
            return "property of a class the LCL lacks", True
        # A Variant field cannot take a set or a component through a part:
        # the part becomes a class of its own.
        path = re.match(r"^(\w+(?:\.\w+)+)\s*:=", statement)
        if table is not None and path and stubs.grow_path(cls, path.group(1).split("."),
                                                          statement, fields):
            return "nested property of a class the LCL lacks", True
        return "a value that a stub's nested property cannot take (set, stream, character)", False
    if message.startswith("Syntax error"):
        return f"converter: syntax error ({message})", False
    if "Can't access" in message or "protected" in message:
        return "a property the LCL does not publish", False
    return re.sub(r'"[^"]*"', '"..."', message), False


def compile_unit(name, source, workdir, flags, stubs_ppu):
    unitdir = os.path.join(workdir, name)
    os.makedirs(unitdir, exist_ok=True)
    shutil.copy(source, os.path.join(unitdir, name + ".pas"))
    with open(os.path.join(unitdir, name + ".pas"), encoding="latin-1") as f:
        lines = f.read().replace("\r\n", "\n").split("\n")
    fields = field_classes(lines)
    stubs = Stubs()
    reasons = []
    for _ in range(MAX_ROUNDS):
        with open(os.path.join(unitdir, "CorpusStubs.pas"), "w", encoding="latin-1") as f:
            f.write(stubs.text())
        # A stub unit of the same second as its last build would not be rebuilt.
        for built in glob.glob(os.path.join(unitdir, "CorpusStubs.*[!s]")):
            os.remove(built)
        run = subprocess.run(["fpc", *flags, f"-Fu{stubs_ppu}", f"-FU{unitdir}", name + ".pas"],
                             cwd=unitdir, capture_output=True, text=True, errors="replace")
        if run.returncode == 0:
            return True, stubs.count(), sorted(set(reasons)), None, set()
        before = stubs.count()
        blocker = None
        seen = set()
        last_place = None
        for out in run.stdout.splitlines():
            m = ERROR.match(out)
            if m:
                # The syntax error that follows an error at its place repeats it.
                place = (m.group(1), m.group(2), m.group(3))
                repeated = place == last_place and ") Fatal: Syntax error" in out
                last_place = place
                if repeated:
                    continue
            if not m or not m.group(1).endswith(name + ".pas"):
                if m and m.group(1).endswith("CorpusStubs.pas"):
                    blocker = blocker or ("stub unit: " + m.group(4), out)
                continue
            index = int(m.group(2)) - 1
            line = lines[index] if index < len(lines) else ""
            reason, reduced = reduce_error(m.group(4), line, lines, index, stubs, fields)
            if reduced:
                reasons.append(reason)
            else:
                seen.add((reason, f"{m.group(2)}: {line.strip()}"))
                if blocker is None:
                    blocker = (reason, f"{m.group(2)}: {line.strip()}  [{m.group(4)}]")
        if stubs.count() == before:
            if blocker is None:
                blocker = ("other: " + (run.stdout.strip().splitlines() or ["?"])[-1], "")
            return False, stubs.count(), sorted(set(reasons)), blocker, seen
    return False, stubs.count(), sorted(set(reasons)), ("too many rounds of stubs", ""), set()


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    convert, corpus, workdir = sys.argv[1:]
    if not shutil.which("fpc"):
        print("SKIPPED: no Free Pascal compiler")
        sys.exit(77)
    target = subprocess.run(["fpc", "-iTP"], capture_output=True, text=True).stdout.strip() + \
        "-" + subprocess.run(["fpc", "-iTO"], capture_output=True, text=True).stdout.strip()
    lcl = next((d.rstrip("/") for d in sorted(glob.glob("/usr/lib/lazarus/*/"))
                if os.path.exists(f"{d}lcl/units/{target}/gtk2/interfaces.ppu")), None)
    if not lcl:
        print("SKIPPED: no LCL units for gtk2")
        sys.exit(77)
    forms = sorted(glob.glob(os.path.join(corpus, "*.dfm")))
    if not forms:
        print(f"SKIPPED: no forms in {corpus}")
        sys.exit(77)
    shutil.rmtree(workdir, ignore_errors=True)
    os.makedirs(workdir)
    flags = fpc_flags(lcl, target)
    stubs_ppu = os.path.join(workdir, "stubs")
    os.makedirs(stubs_ppu)
    for stub in ("notebk16.pas", "tabnotbk.pas"):
        subprocess.run(["fpc", *flags, f"-FU{stubs_ppu}", os.path.join(HERE, "stubs", stub)],
                       check=True, capture_output=True)
    companion = os.path.join(workdir, "companion.pas")
    with open(companion, "w") as f:
        f.write(f"unit companion;\n\ninterface\n\nuses\n  {LCL_UNITS}, CorpusStubs;\n\n"
                "implementation\n\nend.\n")

    def one(form):
        base = os.path.splitext(os.path.basename(form))[0]
        name = "c_" + re.sub(r"\W", "_", base)
        source = os.path.join(workdir, name + ".pas")
        conv = subprocess.run([convert, "--companion", companion, "-o", source, form],
                              capture_output=True, text=True, errors="replace")
        if conv.returncode != 0:
            return base, None, conv.stderr.strip().splitlines()[-1]
        return base, compile_unit(name, source, workdir, flags, stubs_ppu), ""

    results = collections.Counter()
    reasons = collections.Counter()
    stubbed = collections.Counter()
    converter = collections.Counter()
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        for base, outcome, error in pool.map(one, forms):
            if outcome is None:
                print(f"{base}: not converted: {error}")
                results["not converted"] += 1
                continue
            ok, count, reduced, blocker, seen = outcome
            for r in sorted({r for r, _ in seen}):
                if r.startswith("converter:"):
                    converter[r] += 1
            for r, place in sorted(seen):
                if r.startswith("converter:"):
                    print(f"{base}: {r}: {place}")
            for r in reduced:
                stubbed[r] += 1
            if ok:
                results["compiles"] += 1
                print(f"{base}: compiles ({count} stubs)")
            else:
                results["does not compile"] += 1
                reasons[blocker[0]] += 1
                print(f"{base}: does not compile: {blocker[0]}: {blocker[1]}")
    print()
    print(f"{len(forms)} forms: " + ", ".join(f"{v} {k}" for k, v in sorted(results.items())))
    print("\n| first reason a unit does not compile | units |\n|---|---|")
    for reason, n in reasons.most_common():
        print(f"| {reason} | {n} |")
    print("\n| faults of the converter among all errors of a unit | units |\n|---|---|")
    for reason, n in converter.most_common():
        print(f"| {reason[len('converter: '):]} | {n} |")
    print("\n| what the stubs stood in for | units |\n|---|---|")
    for reason, n in stubbed.most_common():
        print(f"| {reason} | {n} |")


if __name__ == "__main__":
    main()
