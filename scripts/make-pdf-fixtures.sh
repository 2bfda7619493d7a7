#!/usr/bin/env bash
# Writes the committed PDF fixtures that the tests cannot make in memory: a statement that
# opens only with a password. Needs python3 and qpdf (scripts/install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
out=tests/data/pdf
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A one-page text-layer statement that would import if it were not locked.
python3 - "$work/plain.pdf" <<'PY'
import sys

lines = ["Account Number: 12-3456-7", "Date Description Amount", "01/15/2024 Coffee Shop 4.50"]
content = "BT /F1 10 Tf 12 TL 40 760 Td\n" + "".join("(%s) Tj T*\n" % line for line in lines) + "ET"
objects = [
    "<< /Type /Catalog /Pages 2 0 R >>",
    "<< /Type /Pages /Count 1 /Kids [3 0 R] >>",
    "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792]"
    " /Resources << /Font << /F1 4 0 R >> >> /Contents 5 0 R >>",
    "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    "<< /Length %d >>\nstream\n%s\nendstream" % (len(content), content),
]
pdf = b"%PDF-1.4\n"
offsets = []
for number, body in enumerate(objects, 1):
    offsets.append(len(pdf))
    pdf += ("%d 0 obj\n%s\nendobj\n" % (number, body)).encode("ascii")
xref = len(pdf)
pdf += ("xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)).encode("ascii")
pdf += "".join("%010d 00000 n \n" % offset for offset in offsets).encode("ascii")
pdf += ("trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)).encode("ascii")
with open(sys.argv[1], "wb") as f:
    f.write(pdf)
PY

qpdf --encrypt statement-user statement-owner 256 -- "$work/plain.pdf" "$out/pdf_locked_statement.pdf"
echo "wrote $out/pdf_locked_statement.pdf"
