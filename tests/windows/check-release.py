#!/usr/bin/python3
"""Checks what the Windows release holds, without running it: the portable zip has the program,
its welcome document and every DLL and plugin it needs, each program and DLL in it is stripped,
every DLL any of them imports is either in the zip or one of Windows' own (the Wine prefix's
system folder stands in for those), and the program and the setup program carry their version,
the program also its icon and its manifest (common controls 6, per-monitor DPI awareness).

    check-release.py ZIP SETUP_EXE VERSION WINE_PREFIX
"""
import os
import posixpath
import sys
import xml.etree.ElementTree as ElementTree
import zipfile

import pefile

IMAGE_FILE_MACHINE_AMD64 = 0x8664
IMAGE_SUBSYSTEM_WINDOWS_GUI = 2
RT_ICON_GROUP = 14
RT_MANIFEST = 24

failures = []


def fail(message):
    failures.append(message)


def section_names(pe, data):
    # A name longer than eight bytes is written "/offset", an offset into the string table
    # that follows the (after stripping, empty) symbol table.
    strings = pe.FILE_HEADER.PointerToSymbolTable + 18 * pe.FILE_HEADER.NumberOfSymbols
    names = []
    for section in pe.sections:
        name = section.Name.rstrip(b"\0")
        if name.startswith(b"/") and name[1:].isdigit() and pe.FILE_HEADER.PointerToSymbolTable:
            start = strings + int(name[1:])
            name = data[start:data.index(b"\0", start)]
        names.append(name.decode(errors="replace"))
    return names


def version_strings(pe):
    strings = {}
    for info in getattr(pe, "FileInfo", None) or []:
        for entry in info:
            for table in getattr(entry, "StringTable", []):
                strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
    return strings


def resource(pe, type_id):
    """The data of the first resource of the given type, or None."""
    if not hasattr(pe, "DIRECTORY_ENTRY_RESOURCE"):
        return None
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != type_id:
            continue
        for name in kind.directory.entries:
            for language in name.directory.entries:
                entry = language.data.struct
                return pe.get_data(entry.OffsetToData, entry.Size)
    return None


def icon_sizes(group):
    # GRPICONDIR: reserved, type, count; then 14-byte entries starting with width and height.
    count = int.from_bytes(group[4:6], "little")
    return {(group[6 + 14 * i] or 256, group[7 + 14 * i] or 256) for i in range(count)}


def check_manifest(manifest):
    try:
        root = ElementTree.fromstring(manifest)
    except ElementTree.ParseError as error:
        fail(f"dapplex.exe: its manifest is no XML: {error}")
        return
    identities = [e.attrib for e in root.iter() if e.tag.endswith("assemblyIdentity")]
    if not any(i.get("name") == "Microsoft.Windows.Common-Controls"
               and i.get("version", "").startswith("6.") for i in identities):
        fail("dapplex.exe: the manifest does not ask for the common controls 6")
    awareness = [e.text for e in root.iter() if e.tag.endswith("}dpiAwareness")]
    if awareness != ["PerMonitorV2"]:
        fail(f"dapplex.exe: the manifest's DPI awareness is {awareness}, not PerMonitorV2")


def check_program(pe, version):
    if pe.OPTIONAL_HEADER.Subsystem != IMAGE_SUBSYSTEM_WINDOWS_GUI:
        fail("dapplex.exe is not a Windows GUI program (it would open a console)")
    strings = version_strings(pe)
    for key in ("ProductVersion", "FileVersion"):
        if strings.get(key) != version:
            fail(f"dapplex.exe: {key} is {strings.get(key)!r}, not {version!r}")
    if strings.get("ProductName") != "Dapplex":
        fail(f"dapplex.exe: ProductName is {strings.get('ProductName')!r}")
    group = resource(pe, RT_ICON_GROUP)
    if group is None:
        fail("dapplex.exe carries no icon")
    elif not {(16, 16), (32, 32)} <= icon_sizes(group):
        fail(f"dapplex.exe: the icon has only the sizes {sorted(icon_sizes(group))}")
    manifest = resource(pe, RT_MANIFEST)
    if manifest is None:
        fail("dapplex.exe carries no manifest")
    else:
        check_manifest(manifest)


def main():
    zip_path, setup_path, version, wine_prefix = sys.argv[1:5]
    system_folder = posixpath.join(wine_prefix, "drive_c/windows/system32")
    try:
        windows_dlls = {name.lower() for name in os.listdir(system_folder)}
    except FileNotFoundError:
        sys.exit(f"FAIL: no Wine prefix at {wine_prefix} to take Windows' own DLLs from")

    name = posixpath.basename(zip_path)[: -len(".zip")]
    with zipfile.ZipFile(zip_path) as archive:
        members = {m.filename: m for m in archive.infolist()}
        outside = [m for m in members if not m.startswith(name + "/")]
        if outside:
            fail(f"the zip has files outside its folder {name}/: {outside}")
        files = {m[len(name) + 1:]: archive.read(m) for m in members if m not in outside}

    for needed in ("dapplex.exe", "Welcome to the Dapplex!.rtf", "platforms/qwindows.dll",
                   "styles/qwindowsvistastyle.dll", "imageformats/qjpeg.dll"):
        if needed not in files:
            fail(f"the zip holds no {needed}")

    # Windows finds a program's DLLs, and its plugins' DLLs, in the program's folder.
    shipped = {path.lower() for path in files if "/" not in path}
    for path, data in sorted(files.items()):
        if not path.lower().endswith((".exe", ".dll")):
            continue
        pe = pefile.PE(data=data)
        if pe.FILE_HEADER.Machine != IMAGE_FILE_MACHINE_AMD64:
            fail(f"{path} is not a 64-bit x86 program")
        if pe.FILE_HEADER.NumberOfSymbols:
            fail(f"{path} is not stripped: it has {pe.FILE_HEADER.NumberOfSymbols} symbols")
        debug = [n for n in section_names(pe, data) if n.startswith(".debug")]
        if debug:
            fail(f"{path} is not stripped: it has the sections {debug}")
        imports = [e.dll.decode() for e in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])]
        for dll in imports:
            # API sets (api-ms-win-*, ext-ms-win-*) are names that Windows itself maps to its
            # DLLs; they are no files.
            if dll.lower().startswith(("api-ms-win-", "ext-ms-win-")):
                continue
            if dll.lower() not in shipped and dll.lower() not in windows_dlls:
                fail(f"{path} needs {dll}, which is neither in the zip nor part of Windows")
        if path == "dapplex.exe":
            check_program(pe, version)

    with open(setup_path, "rb") as f:
        setup = pefile.PE(data=f.read())
    if setup.FILE_HEADER.Machine != IMAGE_FILE_MACHINE_AMD64:
        fail("the setup program is not a 64-bit x86 program")
    if version_strings(setup).get("ProductVersion") != version:
        fail(f"the setup program's ProductVersion is "
             f"{version_strings(setup).get('ProductVersion')!r}, not {version!r}")

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print(f"PASS: {len(files)} files in {name}.zip, each program and DLL stripped and its "
          "imports found; version, icon and manifest in place")


main()
