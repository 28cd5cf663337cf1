#!/usr/bin/python3
"""The release check's reading of the manifest, against the program's own manifest and against
copies of it each broken in one way that makes Windows refuse to start the program.

    check_release_test.py MANIFEST
"""
import importlib.util
import pathlib
import re
import sys
import unittest

here = pathlib.Path(__file__).resolve().parent
found = importlib.util.spec_from_file_location("check_release", here / "check-release.py")
check_release = importlib.util.module_from_spec(found)
found.loader.exec_module(check_release)

MANIFEST = pathlib.Path(sys.argv.pop(1)).read_text(encoding="utf-8")
PROGRAM_IDENTITY = re.compile(r'<assemblyIdentity type="win32" name="[^"]*"')

# What is changed in the program's manifest, and a word the problem found must hold.
BROKEN = [
    ("empty name", lambda m: PROGRAM_IDENTITY.sub('<assemblyIdentity type="win32" name=""', m, 1),
     "name"),
    ("no name", lambda m: PROGRAM_IDENTITY.sub('<assemblyIdentity type="win32"', m, 1), "name"),
    ("no type", lambda m: m.replace('<assemblyIdentity type="win32" ', "<assemblyIdentity ", 1),
     "type"),
    ("type in capitals", lambda m: m.replace('type="win32"', 'type="Win32"', 1), "type"),
    ("three-part version", lambda m: re.sub(r'(name="[^"]*" version="\d+\.\d+\.\d+)\.\d+"',
                                            r'\1"', m, 1), "version"),
    ("no version", lambda m: re.sub(r'(name="[^"]*") version="[\d.]+"', r"\1", m, 1),
     "version"),
    ("version part too large", lambda m: re.sub(r'(name="[^"]*" version=")\d+\.', r"\g<1>70000.",
                                                m, 1), "version"),
    ("unknown architecture", lambda m: m.replace('processorArchitecture="amd64"',
                                                 'processorArchitecture="x64"', 1),
     "architecture"),
    ("identity not first", lambda m: re.sub(r"(<assemblyIdentity[^>]*/>)(\s*)(<description>"
                                            r"[^<]*</description>)", r"\3\2\1", m, 1),
     "begin"),
    ("no manifest version", lambda m: m.replace(' manifestVersion="1.0"', "", 1),
     "manifestVersion"),
    ("dependency without version", lambda m: m.replace('version="6.0.0.0"', "", 1), "version"),
    ("short public key token", lambda m: m.replace('publicKeyToken="6595b64144ccf1df"',
                                                   'publicKeyToken="6595b641"', 1), "token"),
    ("unknown execution level", lambda m: m.replace('level="asInvoker"', 'level="user"', 1),
     "execution level"),
]


class ManifestTest(unittest.TestCase):
    def test_the_programs_manifest_is_accepted(self):
        self.assertEqual(check_release.manifest_problems(MANIFEST.encode()), [])

    def test_each_broken_copy_is_refused(self):
        for what, change, word in BROKEN:
            with self.subTest(what):
                broken = change(MANIFEST)
                self.assertNotEqual(broken, MANIFEST, "the change found nothing to change")
                problems = check_release.manifest_problems(broken.encode())
                self.assertTrue(any(word in problem for problem in problems),
                                f"no problem about {word!r} among {problems}")


if __name__ == "__main__":
    unittest.main(verbosity=2)
