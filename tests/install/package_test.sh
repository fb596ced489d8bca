#!/usr/bin/env bash
# cpack -G DEB from this build tree; the packages unpacked into a scratch root with dpkg -x, the
# unpacked tarqfp printing the sample receipt on the unpacked fpsim; lintian without errors.
# shellcheck source=tests/install/common.sh
source "$(dirname "$0")/common.sh"
step "cpack -G DEB"
(cd "$work" && cpack -G DEB --config "$BUILD_DIR/CPackConfig.cmake" -B "$work/debs" > cpack.log) ||
  { cat "$work/cpack.log"; exit 1; }
debs=("$work"/debs/*.deb)
for deb in "${debs[@]}"; do
  echo "$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
  dpkg -x "$deb" "$work/root"
done

step "the unpacked tarqfp against the unpacked fpsim"
start_fpsim "$work/root/usr/bin/fpsim" "DRUVEX PL 1.0"
"$work/root/usr/bin/tarqfp" --driver "DRUVEX PL 1.0" --port COM7 \
  run "$SOURCE_DIR/tools/tarqfp/examples/sample_receipt.jsonl" > "$work/results.txt" ||
  { cat "$work/results.txt"; exit 1; }
grep -q "Żurek śląski" "$work/roll.txt"
test -f "$work/root/usr/lib/systemd/user/tarqfpd.service"
grep -q "^ExecStart=/usr/bin/tarqfpd" "$work/root/usr/lib/systemd/system/tarqfpd.service"

step "lintian"
if command -v lintian > /dev/null; then
  lintian --fail-on error --suppress-tags-from-file /dev/null "${debs[@]}"
else
  echo "lintian is not installed (scripts/deps.sh installs it)"; exit 1
fi
