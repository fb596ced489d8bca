#!/usr/bin/env bash
# cmake --install into a scratch prefix; outside the source tree, the C example built with
# pkg-config and the C++ example with find_package, both printing a receipt on the installed fpsim.
# shellcheck source=tests/install/common.sh
source "$(dirname "$0")/common.sh"
prefix="$work/prefix"
step "install into $prefix"
cmake --install "$BUILD_DIR" --prefix "$prefix" > "$work/install.log"
libdir=$(dirname "$(find "$prefix" -name libTarqFiscalPrinterLib.so.5 | head -n 1)")
test -L "$libdir/libTarqFiscalPrinterLib.so"
test -f "$prefix/include/tarqfp/tarqfp.h" && test -f "$prefix/include/tarqfp/tarqfp.hpp"
if find "$prefix/include" -name '*.h' ! -name 'tarqfp.h' | grep .; then
  echo "internal headers installed"; exit 1
fi
examples="$work/examples"
cp -r "$prefix/share/doc/libtarqfiscalprinterlib-dev/examples" "$examples"

step "C example with pkg-config"
export PKG_CONFIG_PATH="$libdir/pkgconfig"
# shellcheck disable=SC2046 # pkg-config gives several words
cc -Wall -Werror "$examples/receipt_example.c" -o "$work/c_example" \
  $(pkg-config --cflags --libs tarqfiscalprinter) -Wl,-rpath,"$libdir"
test "$(pkg-config --modversion tarqfiscalprinter)" = 5.1.0

step "C++ example with find_package"
cmake -S "$examples" -B "$work/cpp" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" > "$work/cpp.log" ||
  { cat "$work/cpp.log"; exit 1; }
cmake --build "$work/cpp" --target receipt_example_cpp > "$work/cpp.log" ||
  { cat "$work/cpp.log"; exit 1; }

start_fpsim "$prefix/bin/fpsim" "DRUVEX PL 1.0"
for program in "$work/c_example" "$work/cpp/receipt_example_cpp"; do
  step "$(basename "$program") against the installed fpsim"
  "$program" "DRUVEX PL 1.0" COM7 | tee "$work/out.txt"
  grep -q "receipt printed" "$work/out.txt"
done
grep -q "Masło ekstra" "$work/roll.txt"
grep -q "Chleb żytni" "$work/roll.txt"
