#!/usr/bin/env bash
# Builds the deliverables for both targets and runs the host simulator on the
# bundled sample session.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

for preset in linux windows; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

echo
echo "Deliverables:"
ls -1 build/linux/libTessary.so build/linux/libVandor.so build/linux/launcher/Bramblet \
      build/windows/Tessary.dll build/windows/Vandor.dll build/windows/launcher/Bramblet.exe 2>/dev/null || true
echo
if [ -x build/linux/examples/host_sim ]; then
  build/linux/examples/host_sim --tessary build/linux/libTessary.so --vandor build/linux/libVandor.so \
    --sheet examples/sample/sheet.csv examples/sample/session-*.txt
fi
