#!/usr/bin/env bash
# The Windows engine end to end, for scripts/test-windows.sh to run after the
# Windows unit tests: BasicGame under Wine with the real script host, its
# screenshot and sound recording compared byte for byte with the Linux
# engine's (check-windows-screenshot.sh), and the package unzipped and run
# (check-windows-package.sh). Prints how long each took; exit 0 when both pass.
set -uo pipefail
cd "$(dirname "$0")/.."
status=0
for check in check-windows-screenshot check-windows-package; do
  started=$SECONDS
  echo "== $check"
  if scripts/$check.sh; then
    echo "$check: passed ($((SECONDS - started)) s)"
  else
    echo "$check: FAILED ($((SECONDS - started)) s)"
    status=1
  fi
done
exit $status
