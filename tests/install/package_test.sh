#!/usr/bin/env bash
# cpack -G DEB from this build tree; the packages unpacked into a scratch root with dpkg -x, the
# unpacked tarqfp printing the sample receipt on the unpacked fpsim; lintian without errors.
# shellcheck source=tests/install/common.sh
source "$(dirname "$0")/common.sh"
step "cpack -G DEB"
(cd "$work" && cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$work/debs" > cpack.log 2>&1) ||
  { cat "$work/cpack.log"; exit 1; }
debs=("$work"/debs/*.deb)
for deb in "${debs[@]}"; do
  echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
  dpkg -x "$deb" "$work/root"
done

step "the unpacked tarqfp against the unpacked fpsim"
FPSIM="$work/root/usr/bin/fpsim" TARQFP="$work/root/usr/bin/tarqfp" \
  bash "$SOURCE_DIR/scripts/demo_receipt.sh" > "$work/receipt.txt" || { cat "$work/receipt.txt"; exit 1; }
grep -q "Żurek śląski" "$work/receipt.txt"
step "the unpacked Python package's demo, on the library beside it"
PYTHONPATH="$work/root/usr/lib/python3/dist-packages" TARQFP_FPSIM="$work/root/usr/bin/fpsim" \
  /usr/bin/python3 -m tarqfp.demo > "$work/demo.txt" || { cat "$work/demo.txt"; exit 1; }
grep -q "Żurek śląski" "$work/demo.txt"
test -f "$work/root/usr/lib/systemd/user/tarqfpd.service"
grep -q "^ExecStart=/usr/bin/tarqfpd" "$work/root/usr/lib/systemd/system/tarqfpd.service"

step "lintian"
if command -v lintian > /dev/null; then
  lintian --fail-on error "${debs[@]}"
else
  echo "lintian is not installed (scripts/deps.sh installs it)"; exit 1
fi
