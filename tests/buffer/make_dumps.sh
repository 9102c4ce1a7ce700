#!/bin/sh
# Writes the dumps that the real tools make of one fixed fixture, for the
# dump reader's tests: xxd in its layouts, hexdump, od, GDB's x command over
# a program holding known doubles (with GDB's own copy of their bytes), and,
# given a Python with numpy, Python's and numpy's own texts.
#
# Usage: make_dumps.sh OUT_DIR CXX [PYTHON]
set -eu
out=$1
cxx=$2
python=${3:-}
mkdir -p "$out"
cd "$out"

# The fixture: every byte value (so xxd -e shows its order in printable
# characters), four lines of 0xAA and five of zeros (so hexdump and od write
# `*`), a line of text, and an odd length (so word dumps pad their last word).
: > fixture.bin
i=0
while [ $i -lt 256 ]; do
    printf "\\$(printf %03o $i)" >> fixture.bin
    i=$((i + 1))
done
i=0
while [ $i -lt 64 ]; do
    printf '\252' >> fixture.bin
    i=$((i + 1))
done
head -c 80 /dev/zero >> fixture.bin
printf 'Tavolix dump fixture\n\001\002\003\004' >> fixture.bin

xxd fixture.bin > xxd.txt
xxd -g1 fixture.bin > xxd_g1.txt
xxd -g4 fixture.bin > xxd_g4.txt
xxd -g8 fixture.bin > xxd_g8.txt
xxd -c 24 -g 4 fixture.bin > xxd_c24_g4.txt
xxd -c 7 fixture.bin > xxd_c7.txt
xxd -e fixture.bin > xxd_e.txt
xxd -e -g 8 fixture.bin > xxd_e_g8.txt
xxd -a fixture.bin > xxd_a.txt
xxd -d fixture.bin > xxd_d.txt
xxd -p fixture.bin > xxd_p.txt
xxd -i fixture.bin > xxd_i.txt
hexdump -C fixture.bin > hexdump_c.txt
hexdump fixture.bin > hexdump.txt
od -A x -t x1z fixture.bin > od_ax_x1z.txt
od -A d -t x1 fixture.bin > od_ad_x1.txt
od -t x1 fixture.bin > od_x1.txt
od -x fixture.bin > od_x.txt
od -A x -t x2 fixture.bin > od_ax_x2.txt
od -A x -t x4 fixture.bin > od_ax_x4.txt
od -A d -t x8 fixture.bin > od_ad_x8.txt

cat > values.c <<'PROGRAM'
double values[8] = {1.0, 2.0, -0.1, 3.5, 1e300, -0.0, 0.3333333333333333, 6.02214076e23};
int main(void) { return values[0] != 1.0; }
PROGRAM
"$cxx" -x c -g -O0 values.c -o values
gdb -batch -nx -ex 'dump binary memory gdb_values.bin &values ((char*)&values)+64' ./values
gdb -batch -nx -ex 'x/8xg &values' ./values > gdb_xg.txt
gdb -batch -nx -ex 'x/16xb &values' ./values > gdb_xb.txt
gdb -batch -nx -ex 'x/4xw &values' ./values > gdb_xw.txt
gdb -batch -nx -ex 'x/8xh &values' ./values > gdb_xh.txt

if [ -n "$python" ]; then
    "$python" - <<'SCRIPT'
import numpy as np

data = open("fixture.bin", "rb").read()
np.set_printoptions(threshold=1 << 20)
even = data[: len(data) // 2 * 2]
texts = {
    "py_list.txt": repr(list(data)),
    "py_bytes.txt": repr(data),
    "py_bytearray.txt": repr(bytearray(data)),
    "py_hex.txt": data.hex(),
    "py_hex_spaced.txt": data.hex(" "),
    "np_u16.txt": repr(np.frombuffer(even, dtype="<u2")),
    "np_i16.txt": repr(np.frombuffer(even, dtype="<i2")),
    "np_be_u16.txt": repr(np.frombuffer(even, dtype=">u2")),
    "np_u8.txt": repr(np.frombuffer(data, dtype=np.uint8)),
}
for name, text in texts.items():
    with open(name, "w") as f:
        f.write(text + "\n")
SCRIPT
fi
