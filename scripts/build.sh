#!/usr/bin/env bash
# Configures and builds everything into build/ (two jobs: the machine is small).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j2
