#!/usr/bin/env bash
# release_tree_test.sh RELEASE_TREE: the tree that users run holds the
# products only, and none of its binaries is built with a sanitizer, whose
# runtime would report the system libraries' lasting allocations at exit.
source "$(dirname "$0")/install_helpers.sh"
tree=$1
release_tree_libdir "$tree" >/dev/null

programs=$(cd "$tree/bin" && ls | sort | tr '\n' ' ')
[[ "$programs" == "orvek orvek-clipboard-keeper valuepad " ]] \
  || fail "$tree/bin holds more than the products: $programs"

checked=0
while IFS= read -r -d '' file; do
  file --brief "$file" | grep -q '^ELF' || continue
  if readelf -d "$file" | grep -E 'NEEDED.*lib(a|ub|l|t)san\.so'; then
    fail "$file is linked with a sanitizer runtime"
  fi
  if nm -D --undefined-only "$file" | grep -E ' __(asan|ubsan|lsan|sanitizer)_' | head -3; then
    fail "$file calls into a sanitizer runtime"
  fi
  checked=$((checked + 1))
done < <(find "$tree/bin" "$tree/lib" "$tree/modules" -type f -print0)
((checked >= 10)) || fail "only $checked binaries in $tree"
echo "release tree OK: $checked binaries, none built with a sanitizer"
