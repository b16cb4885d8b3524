#!/usr/bin/env bash
# Each driver library exports exactly its seven entries and nothing of the core.
set -euo pipefail
bin="$1"
status=0
for lib in ZCOM380 ZKD380 ZKD1380 ZVH1380 ZQR1380; do
  got=$(nm -D --defined-only "$bin/$lib.so" | awk '{print $3}' | sort | tr '\n' ' ')
  want=$(printf '%s\n' Done Error GetConfig Init Send SetConfig Version | sed "s/^/${lib}_/" | sort | tr '\n' ' ')
  if [ "$got" != "$want" ]; then
    echo "$lib.so exports: $got"
    echo "expected:         $want"
    status=1
  fi
done
exit $status
