#!/usr/bin/env python3
"""Makes the help file's sources from the page texts in help/pages/*.txt.

    helpgen.py make <page folder> <out folder>   writes html/NNNNN.html, zorv.hhp, zorv.hhc, zorv.hhk
    helpgen.py pages <page folder>                prints the page names, one a line ("html/NNNNN.html")
    helpgen.py check <page folder> <chm> <lister> exits 0 when the compiled file holds exactly the pages

Page texts (ASCII, one or more files read in name order; each file is a book of the contents):

    # a comment line
    = Book title                  first entry of a file: the book it forms in the contents
    @ 50105 Page title            a page: its help number and title; the lines up to the next "@" are its body
    keys: word; other word        keywords of the index (the title is one already)
    A paragraph runs over lines up to a blank line.
    - a list item
    [[40001]] links to another page, shown by its title.

Adding a page is adding an entry; a number given twice, a link to no page or a missing title stops
the generator with the file and line.
"""
import html
import os
import re
import subprocess
import sys

DEFAULT_TOPIC = 21051  # the contents page
CSS = """body { font-family: Tahoma, Verdana, sans-serif; font-size: 10pt; margin: 12px; }
h1 { font-size: 13pt; color: #1f3f6f; border-bottom: 1px solid #9fb0c8; padding-bottom: 3px; }
p.num { color: #707070; font-size: 8pt; }
"""


class Fault(Exception):
    pass


def page_name(n):
    return "html/%05i.html" % n


def read_pages(folder):
    """Books in file order: [(title, [page, ...])]; a page is a dict with num, title, keys, body, where."""
    books, seen = [], {}
    files = sorted(f for f in os.listdir(folder) if f.endswith(".txt"))
    if not files:
        raise Fault("%s: no page texts (*.txt)" % folder)
    for name in files:
        path = os.path.join(folder, name)
        book, page = None, None
        with open(path, "rb") as fh:
            raw = fh.read()
        try:
            text = raw.decode("ascii")
        except UnicodeDecodeError as e:
            raise Fault("%s: not plain ASCII (byte %d)" % (path, e.start))
        for ln, line in enumerate(text.replace("\r\n", "\n").split("\n"), 1):
            where = "%s:%d" % (path, ln)
            line = line.rstrip()
            if line.startswith("#"):
                continue
            if line.startswith("= "):
                if book is not None:
                    raise Fault("%s: a second book title in one file" % where)
                book = (line[2:].strip(), [])
                books.append(book)
                continue
            if line.startswith("@"):
                m = re.match(r"@\s+(\d+)\s+(\S.*)$", line)
                if not m:
                    raise Fault("%s: a page starts with '@ number title'" % where)
                num = int(m.group(1))
                if not 1 <= num <= 65535:
                    raise Fault("%s: help number %d is not 1..65535" % (where, num))
                if num in seen:
                    raise Fault("%s: page %d given already at %s" % (where, num, seen[num]["where"]))
                if book is None:
                    raise Fault("%s: a page before the file's book title" % where)
                page = {"num": num, "title": m.group(2).strip(), "keys": [], "body": [], "where": where}
                seen[num] = page
                book[1].append(page)
                continue
            if page is None:
                if line.strip():
                    raise Fault("%s: text outside a page" % where)
                continue
            if line.startswith("keys:"):
                page["keys"] += [k.strip() for k in line[5:].split(";") if k.strip()]
                continue
            page["body"].append((line, where))
        if book is None or not book[1]:
            raise Fault("%s: no book title ('= title') or no page" % path)
    return books, seen


def link_title(title, before):
    """A page title as a link shows it: its leading article in small letters inside a sentence."""
    starts = not before.strip() or re.search(r"[.!?:]\s*$", before)
    if not starts and title.startswith("The "):
        return "the " + title[4:]
    return title


def inline(text, pages, where):
    """Escapes a text and turns [[n]] into a link to page n."""
    out, pos = [], 0
    for m in re.finditer(r"\[\[(\d+)\]\]", text):
        out.append(html.escape(text[pos:m.start()], quote=False))
        n = int(m.group(1))
        if n not in pages:
            raise Fault("%s: link to page %d, which does not exist" % (where, n))
        out.append('<a href="%05i.html">%s</a>' % (n, html.escape(link_title(pages[n]["title"], text[:m.start()]),
                                                               quote=False)))
        pos = m.end()
    out.append(html.escape(text[pos:], quote=False))
    return "".join(out)


def body_html(page, pages):
    blocks, para, items = [], [], []

    def flush():
        if para:
            blocks.append("<p>%s</p>" % " ".join(para))
            del para[:]
        if items:
            blocks.append("<ul>\n%s\n</ul>" % "\n".join("<li>%s</li>" % i for i in items))
            del items[:]

    for line, where in page["body"]:
        s = line.strip()
        if not s:
            flush()
        elif s.startswith("- "):
            if para:
                flush()
            items.append(inline(s[2:].strip(), pages, where))
        elif items and line.startswith("  "):
            items[-1] += " " + inline(s, pages, where)  # an item goes on over indented lines
        else:
            if items:
                flush()
            para.append(inline(s, pages, where))
    flush()
    if not blocks:
        raise Fault("%s: page %d has no text" % (page["where"], page["num"]))
    return "\n".join(blocks)


def page_html(page, pages):
    t = html.escape(page["title"], quote=False)
    return ('<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN">\n<html><head>\n'
            '<meta http-equiv="Content-Type" content="text/html; charset=us-ascii">\n'
            '<title>%s</title>\n<link rel="stylesheet" type="text/css" href="zorv.css">\n</head><body>\n'
            '<h1>%s</h1>\n%s\n<p class="num">Help number %d</p>\n</body></html>\n'
            % (t, t, body_html(page, pages), page["num"]))


def sitemap_item(name, local):
    return ('<LI><OBJECT type="text/sitemap"><param name="Name" value="%s"><param name="Local" value="%s"></OBJECT>'
            % (html.escape(name), local))


def contents(books):
    out = ['<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN">', "<HTML><HEAD></HEAD><BODY>",
           '<OBJECT type="text/site properties"><param name="ImageType" value="Folder"></OBJECT>', "<UL>"]
    for title, pages in books:
        out.append(sitemap_item(title, page_name(pages[0]["num"])))
        out.append("<UL>")
        for p in pages:
            out.append(sitemap_item(p["title"], page_name(p["num"])))
        out.append("</UL>")
    out += ["</UL>", "</BODY></HTML>", ""]
    return "\n".join(out)


def index(pages):
    words = {}
    for n in sorted(pages):
        p = pages[n]
        for k in [p["title"]] + p["keys"]:
            lst = words.setdefault(k.lower(), (k, []))[1]
            if n not in lst:
                lst.append(n)
    out = ['<!DOCTYPE HTML PUBLIC "-//IETF//DTD HTML//EN">', "<HTML><HEAD></HEAD><BODY>", "<UL>"]
    for low in sorted(words):
        k, nums = words[low]
        params = '<param name="Name" value="%s">' % html.escape(k)
        for n in nums:
            params += '<param name="Name" value="%s"><param name="Local" value="%s">' % (
                html.escape(pages[n]["title"]), page_name(n))
        out.append('<LI><OBJECT type="text/sitemap">%s</OBJECT>' % params)
    out += ["</UL>", "</BODY></HTML>", ""]
    return "\n".join(out)


def project(pages):
    home = page_name(DEFAULT_TOPIC if DEFAULT_TOPIC in pages else min(pages))
    # The program opens pages in ">ViewerIndexOff" and the index in ">ViewerIndexOn".
    win = '"ZORV Help","zorv.hhc","zorv.hhk","%s","%s",,,,,0x63520,220,0x10384e,[40,40,880,680],,,,,%d,,0'
    lines = ["[OPTIONS]", "Compatibility=1.1 or later", "Compiled file=zorv.chm", "Contents file=zorv.hhc",
             "Index file=zorv.hhk", "Default topic=%s" % home, "Default Window=ViewerIndexOff",
             "Display compile progress=No", "Full-text search=No", "Language=0x409 English (United States)",
             "Title=ZORV Help", "", "[WINDOWS]",
             "ViewerIndexOff=" + win % (home, home, 0), "ViewerIndexOn=" + win % (home, home, 1), "",
             "[FILES]", "html/zorv.css"]
    lines += [page_name(n) for n in sorted(pages)]
    return "\r\n".join(lines) + "\r\n"


def write(path, text):
    data = text.encode("ascii")
    try:
        with open(path, "rb") as fh:
            if fh.read() == data:
                return  # unchanged: the compile step is not made to run again
    except OSError:
        pass
    with open(path, "wb") as fh:
        fh.write(data)


def make(folder, out):
    books, pages = read_pages(folder)
    os.makedirs(os.path.join(out, "html"), exist_ok=True)
    wanted = {os.path.basename(page_name(n)) for n in pages} | {"zorv.css"}
    for f in os.listdir(os.path.join(out, "html")):
        if f not in wanted:
            os.remove(os.path.join(out, "html", f))  # a page taken out of the texts leaves the file too
    for n, p in pages.items():
        write(os.path.join(out, page_name(n)), page_html(p, pages))
    write(os.path.join(out, "html", "zorv.css"), CSS)
    write(os.path.join(out, "zorv.hhc"), contents(books))
    write(os.path.join(out, "zorv.hhk"), index(pages))
    write(os.path.join(out, "zorv.hhp"), project(pages))
    print("helpgen: %d pages in %d books" % (len(pages), len(books)))


def check(folder, chm, lister):
    """The compiled file's directory, listed by the compiler package's lister, against the page texts."""
    _, pages = read_pages(folder)
    want = {"/" + page_name(n) for n in pages}
    res = subprocess.run([lister, "-n", "-p", "list", chm], capture_output=True, text=True)
    if res.returncode != 0:
        raise Fault("%s could not list %s: %s" % (lister, chm, res.stderr.strip()))
    have = {ln.strip() for ln in res.stdout.splitlines() if re.fullmatch(r"\s*/html/\d+\.html\s*", ln)}
    missing, extra = sorted(want - have), sorted(have - want)
    for f in missing:
        print("missing from %s: %s" % (chm, f))
    for f in extra:
        print("in %s but in no page text: %s" % (chm, f))
    for f in ("/zorv.hhc", "/zorv.hhk", "/html/zorv.css"):
        if f not in {ln.strip() for ln in res.stdout.splitlines()}:
            print("missing from %s: %s" % (chm, f))
            missing.append(f)
    # A linked page title inside a sentence reads with a small article ("opens the context menu").
    cases = [("The context menu", "It opens ", "the context menu"), ("The context menu", "", "The context menu"),
             ("The context menu", "Done. ", "The context menu"), ("The context menu", "See: ", "The context menu"),
             ("Theatre", "a ", "Theatre"), ("Options", "the ", "Options")]
    for title, before, shown in cases:
        if link_title(title, before) != shown:
            print("link to %r after %r reads %r, not %r" % (title, before, link_title(title, before), shown))
            missing.append(title)
    for n, page in sorted(pages.items()):
        for m in re.finditer(r'[a-z,;] <a href="\d+\.html">The ', body_html(page, pages)):
            print("page %d: a link inside a sentence starts with a capital article" % n)
            missing.append(page_name(n))
    if missing or extra:
        return 1
    print("%s holds the %d pages of the texts" % (chm, len(want)))
    return 0


def main(argv):
    try:
        if len(argv) == 4 and argv[1] == "make":
            make(argv[2], argv[3])
            return 0
        if len(argv) == 3 and argv[1] == "pages":
            for n in sorted(read_pages(argv[2])[1]):
                print(page_name(n))
            return 0
        if len(argv) == 5 and argv[1] == "check":
            return check(argv[2], argv[3], argv[4])
    except Fault as e:
        print("helpgen: %s" % e, file=sys.stderr)
        return 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
