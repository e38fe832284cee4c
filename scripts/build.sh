#!/usr/bin/env bash
# Builds the deliverables for both targets (the Windows build also puts the
# deployable files into build/dist/) and runs the host simulator on the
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
# The windows build also fills build/dist/ with what a user deploys.
echo "To deploy (build/dist/):"
ls -1 build/dist build/dist/include 2>/dev/null || true
echo
# The sample session: every session file in name order, in one process, run
# from examples/sample/ (sessions name their files relative to it).
root=$(pwd)
cd examples/sample
"$root/build/linux/examples/host_sim" --tessary "$root/build/linux/libTessary.so" \
  --vandor "$root/build/linux/libVandor.so" --sheet sheet.csv session-*.txt
