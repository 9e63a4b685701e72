#!/usr/bin/env python3
"""Reads an HTML page of the editor's screen with Python's own HTML parser
and prints what a browser would show of it: "title: TITLE", then for each
line of the <pre> its text, a tab, and each character's colours as
"#rrggbb/#rrggbb" (text/background), then "ok". Exits 1, naming the fault,
when the page is not one well-formed, self-contained page: tags that do not
close in order, a second title or <pre>, a span outside the <pre> or inside
another, a colour not given inline, or anything that loads from elsewhere."""

import re
import sys
from html.parser import HTMLParser

VOID = {"meta"}
ALLOWED = {"html", "head", "meta", "title", "body", "pre", "span"}
STYLE = re.compile(r"^color:(#[0-9a-f]{6});background-color:(#[0-9a-f]{6})(;text-decoration:blink)?$")


class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.doctype = None
        self.stack = []
        self.titles = []
        self.pres = 0
        self.colours = None  # of the span open now
        self.cells = []      # (character, colours) in the <pre>
        self.faults = []

    def handle_decl(self, decl):
        self.doctype = decl

    def handle_starttag(self, tag, attrs):
        attributes = dict(attrs)
        if tag not in ALLOWED:
            self.faults.append("unexpected <%s>" % tag)
        if "src" in attributes or "href" in attributes:
            self.faults.append("<%s> loads from elsewhere" % tag)
        if tag == "title":
            self.titles.append("")
        if tag == "pre":
            self.pres += 1
        if tag == "span":
            if "pre" not in self.stack or "span" in self.stack:
                self.faults.append("a span outside the pre or inside another")
            match = STYLE.match(attributes.get("style", ""))
            if not match:
                self.faults.append("a span without inline colours: %r" % attributes.get("style"))
            else:
                self.colours = match.group(1) + "/" + match.group(2)
        if tag not in VOID:
            self.stack.append(tag)

    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            self.faults.append("</%s> closes %s" % (tag, self.stack[-1:] or "nothing"))
            return
        self.stack.pop()
        if tag == "span":
            self.colours = None

    def handle_data(self, data):
        if self.stack and self.stack[-1] == "title":
            self.titles[-1] += data
        elif "pre" in self.stack:
            for character in data:
                if character != "\n" and self.colours is None:
                    self.faults.append("text in the pre without colours")
                self.cells.append((character, self.colours))
        elif data.strip():
            self.faults.append("text outside the pre: %r" % data)


def main():
    with open(sys.argv[1], encoding="utf-8") as page_file:
        text = page_file.read()
    page = Page()
    page.feed(text)
    page.close()
    if page.doctype is None or page.doctype.lower() != "doctype html":
        page.faults.append("no <!DOCTYPE html>")
    if page.stack:
        page.faults.append("left open: %s" % page.stack)
    if len(page.titles) != 1 or page.pres != 1:
        page.faults.append("%d titles and %d pre" % (len(page.titles), page.pres))
    if page.faults:
        print("\n".join(page.faults))
        return 1
    print("title: " + page.titles[0])
    line, colours = "", []
    for character, colour in page.cells:
        if character == "\n":
            print(line + "\t" + " ".join(colours))
            line, colours = "", []
        else:
            line += character
            colours.append(colour)
    if line:
        print(line + "\t" + " ".join(colours))
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
