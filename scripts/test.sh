#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The X11 tests get an
# X server of their own (Xvfb), started here and stopped on exit.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DCUEMINT_TESTS=ON
bash scripts/with-xvfb.sh ctest --test-dir build --output-on-failure -j2 --timeout 300
