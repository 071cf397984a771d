#!/usr/bin/env bash
# Each folder includes only the floors below it (TovrinApp/README.md draws
# them): a header from a floor above, or from a neighbour that is not its
# floor, fails with the file and the include named.
#   include-floors.sh SOURCE_DIR
set -euo pipefail
cd "$1"

# folder, then the include prefixes it may use
rules=(
  "core/|core/"
  "platform/|core/ platform/"
  "TovrinApp/state/|core/ state/ platform/Clipboard.hpp platform/UrlOpener.hpp platform/UserNotifier.hpp platform/GlobalHotKey.hpp"
  "TovrinApp/DesignSystem/|DesignSystem/ state/ToastKind.hpp"
  "TovrinApp/panel/|core/ state/ DesignSystem/ panel/"
  "TovrinApp/settings/|core/ state/ DesignSystem/ settings/ platform/FileReveal.hpp platform/LoginItemService.hpp"
)

status=0
for rule in "${rules[@]}"; do
  folder=${rule%%|*}
  read -r -a allowed <<<"${rule#*|}"
  while IFS=: read -r file include; do
    include=${include#*\"}
    include=${include%%\"*}
    ok=0
    for prefix in "${allowed[@]}"; do
      if [[ $include == "$prefix"* ]]; then
        ok=1
        break
      fi
    done
    if [ "$ok" -eq 0 ]; then
      echo "$file includes $include, above or beside its floor" >&2
      status=1
    fi
  done < <(grep -rHE '^#include "' "$folder" --include='*.cpp' --include='*.hpp' |
    sed -E 's/^([^:]+):#include (.*)$/\1:\2/')
done
if [ "$status" -eq 0 ]; then
  echo "every folder includes only its floors"
fi
exit "$status"
