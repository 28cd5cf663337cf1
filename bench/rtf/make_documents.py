#!/usr/bin/env python3
"""Writes the benchmark documents: the same realistic content as RTF and as HTML.

Usage: make_documents.py OUTDIR [MEGABYTES...]   (default 1 10)
For each size N it writes OUTDIR/doc-<N>mb.rtf (about N MB) and OUTDIR/doc-<N>mb.html. The
content is deterministic: headings, paragraphs with bold, italic, underlined and coloured runs,
accented and non-Latin characters, links, and a small table now and then, as a word processor
would write them.
"""
import html
import random
import sys

WORDS = ("colour background text link visited page tag editor browser body value "
         "picker slider choice list named custom generate clipboard welcome document "
         "paragraph heading table cell row café naïve Zürich façade résumé").split()
COLORS = [(0, 0, 0), (192, 0, 0), (0, 112, 192), (0, 128, 0), (112, 48, 160)]


def rtf_escape(text):
    out = []
    for ch in text:
        code = ord(ch)
        if ch in "\\{}":
            out.append("\\" + ch)
        elif code < 0x80:
            out.append(ch)
        elif code < 0x100:
            out.append("\\'%02x" % code)
        else:
            out.append("\\u%d?" % (code if code < 0x8000 else code - 0x10000))
    return "".join(out)


def sentence(rng):
    words = [rng.choice(WORDS) for _ in range(rng.randint(6, 16))]
    if rng.random() < 0.1:
        words.append("\u0416\u0443\u043a")  # some Cyrillic
    if rng.random() < 0.05:
        words.append("\u65e5\u672c")  # and some CJK
    return " ".join(words).capitalize() + "."


def runs(rng):
    """A paragraph as (text, style) runs; style is a set of b, i, u, c<n>, a<url>."""
    result = []
    for _ in range(rng.randint(2, 6)):
        style = set()
        roll = rng.random()
        if roll < 0.15:
            style.add("b")
        elif roll < 0.25:
            style.add("i")
        elif roll < 0.3:
            style.add("u")
        elif roll < 0.38:
            style.add("c%d" % rng.randint(1, len(COLORS) - 1))
        elif roll < 0.41:
            style.add("a")
        result.append((sentence(rng) + " ", style))
    return result


def rtf_runs(parts):
    out = []
    for text, style in parts:
        body = rtf_escape(text)
        if "a" in style:
            out.append('{\\field{\\*\\fldinst{HYPERLINK "https://example.org/%d"}}'
                       '{\\fldrslt{\\ul\\cf2 %s}}}' % (len(text), body))
            continue
        words = "".join("\\" + s for s in sorted(style) if s in "biu" or s.startswith("c"))
        out.append("{%s %s}" % (words.replace("\\u", "\\ul").replace("\\c", "\\cf"), body)
                   if words else body)
    return "".join(out)


def html_runs(parts):
    out = []
    for text, style in parts:
        body = html.escape(text)
        if "a" in style:
            out.append('<a href="https://example.org/%d">%s</a>' % (len(text), body))
            continue
        for s in sorted(style):
            if s.startswith("c"):
                r, g, b = COLORS[int(s[1:])]
                body = '<span style="color:#%02x%02x%02x">%s</span>' % (r, g, b, body)
            else:
                body = "<%s>%s</%s>" % (s, body, s)
        out.append(body)
    return "".join(out)


def write(outdir, megabytes):
    rng = random.Random(megabytes)
    target = megabytes * 1024 * 1024
    colortbl = "".join("\\red%d\\green%d\\blue%d;" % c for c in COLORS)
    rtf = ["{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
           "{\\f1\\froman\\fcharset0 Times New Roman;}}{\\colortbl;%s}"
           "{\\*\\generator dapplex-bench;}\\viewkind4\\uc1\n" % colortbl]
    htm = ['<!DOCTYPE html><html><head><meta charset="utf-8"></head><body>\n']
    size = len(rtf[0])
    section = 0
    while size < target:
        section += 1
        first = len(rtf)
        title = "Section %d: %s" % (section, sentence(rng))
        rtf.append("\\pard\\sb240\\sa120\\b\\fs32 %s\\b0\\fs22\\par\n" % rtf_escape(title))
        htm.append("<h2>%s</h2>\n" % html.escape(title))
        for _ in range(rng.randint(4, 10)):
            parts = runs(rng)
            align = rng.choice(["\\ql", "\\ql", "\\qj", "\\qc"])
            rtf.append("\\pard%s\\sa120\\f1\\fs22 %s\\par\n" % (align, rtf_runs(parts)))
            css = {"\\ql": "left", "\\qj": "justify", "\\qc": "center"}[align]
            htm.append('<p style="text-align:%s">%s</p>\n' % (css, html_runs(parts)))
        if section % 5 == 0:
            rtf.append("\\pard\n")
            htm.append("<table border=1>\n")
            for row in range(3):
                cells = [rng.choice(WORDS) + " " + str(row * 3 + c) for c in range(3)]
                rtf.append("\\trowd\\cellx3000\\cellx6000\\cellx9000\n" +
                           "".join("\\pard\\intbl %s\\cell " % rtf_escape(c) for c in cells) +
                           "\\row\n")
                htm.append("<tr>%s</tr>\n" % "".join("<td>%s</td>" % html.escape(c)
                                                     for c in cells))
            rtf.append("\\pard\n")
            htm.append("</table>\n")
        size += sum(len(p) for p in rtf[first:])
    rtf.append("}\n")
    htm.append("</body></html>\n")
    name = "%s/doc-%dmb" % (outdir, megabytes)
    with open(name + ".rtf", "w", encoding="ascii") as f:
        f.write("".join(rtf))
    with open(name + ".html", "w", encoding="utf-8") as f:
        f.write("".join(htm))


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    for megabytes in [int(a) for a in sys.argv[2:]] or [1, 10]:
        write(sys.argv[1], megabytes)


if __name__ == "__main__":
    main()
