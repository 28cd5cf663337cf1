#!/usr/bin/env python3
"""Prints, in apt's deb822 format, a deb-src entry for each of the machine's Debian package
entries of the given release (same URIs, suites, components and keyring), so that source
packages can be fetched without writing any mirror into the project."""
import glob
import re
import sys


def release_suite(suite, codename):
    # bookworm, bookworm-updates, bookworm-security, bookworm/updates
    return re.fullmatch(re.escape(codename) + r"([-/][a-z-]+)?", suite) is not None


def deb822_entries(text):
    for stanza in re.split(r"\n\s*\n", text):
        fields = {}
        key = None
        for line in stanza.splitlines():
            if line.startswith("#") or not line.strip():
                continue
            if line[0].isspace() and key:
                fields[key] += "\n" + line
                continue
            key, _, value = line.partition(":")
            key = key.strip().lower()
            fields[key] = value.strip()
        if fields:
            yield fields


def one_line_entries(text):
    for line in text.splitlines():
        line = line.split("#", 1)[0].strip()
        match = re.match(r"(deb|deb-src)\s+(?:\[([^\]]*)\]\s+)?(\S+)\s+(\S+)\s*(.*)", line)
        if not match:
            continue
        kind, options, uri, suite, components = match.groups()
        fields = {"types": kind, "uris": uri, "suites": suite, "components": components}
        for option in (options or "").split():
            name, _, value = option.partition("=")
            if name == "signed-by":
                fields["signed-by"] = value
        yield fields


def main():
    codename = sys.argv[1]
    entries = []
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        try:
            entries += one_line_entries(open(path).read())
        except FileNotFoundError:
            pass
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        entries += deb822_entries(open(path).read())

    for fields in entries:
        if fields.get("enabled", "yes").lower() == "no":
            continue
        if "deb" not in fields.get("types", "").split():
            continue
        suites = [s for s in fields.get("suites", "").split() if release_suite(s, codename)]
        if not suites or not fields.get("uris"):
            continue
        print("Types: deb-src")
        print("URIs: " + fields["uris"])
        print("Suites: " + " ".join(suites))
        print("Components: " + fields.get("components", "main"))
        if "signed-by" in fields:
            print("Signed-By: " + fields["signed-by"])
        print()


main()
