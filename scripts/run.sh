#!/usr/bin/env bash
# Installs what is missing, builds, and starts Cuemint.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -DCUEMINT_TESTS=OFF
exec build/app/cuemint
