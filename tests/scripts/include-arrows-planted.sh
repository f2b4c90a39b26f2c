#!/usr/bin/env bash
# scripts/include-arrows against small planted trees: a clean one passes; a
# cycle between screens, a screen including another screen's widgets and an
# arrow back up each fail with their own line.
set -euo pipefail
script=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

plant() {  # plant <tree> <file> <included>...
  local file=$root/$1/$2
  mkdir -p "$(dirname "$file")"
  : >"$file"
  shift 2
  for included in "$@"; do echo "#include \"$included\"" >>"$file"; done
}
expect() {  # expect <tree> <status> <pattern>
  local output status=0
  output=$(OVRA_INCLUDE_ARROWS_ROOT=$root/$1 "$script" 2>&1) || status=$?
  if [[ $status -ne $2 ]] || ! grep -qE -- "$3" <<<"$output"; then
    printf 'tree %s: status %s, wanted %s and /%s/; output:\n%s\n' "$1" "$status" "$2" "$3" "$output" >&2
    exit 1
  fi
}

# Clean: a screen reads another's model, the detail hosts a viewer.
plant clean gallery/Grid.cpp "detail/model/Palette.hpp" "ui/Button.hpp"
plant clean detail/model/Palette.hpp
plant clean detail/Overlay.cpp "viewers/Sheet.hpp"
plant clean viewers/Sheet.hpp "ui/Button.hpp"
plant clean ui/Button.hpp
expect clean 0 "detail -> viewers .*hosts its widgets"

# A cycle through three screens, each arrow to a model only.
plant cycle gallery/model/A.hpp "detail/model/B.hpp"
plant cycle detail/model/B.hpp "menubar/model/C.hpp"
plant cycle menubar/model/C.hpp "gallery/model/A.hpp"
expect cycle 1 "^CYCLE: detail -> menubar -> gallery -> detail$"

# A screen including another screen's widget.
plant widgets settings/Pane.cpp "menubar/Probe.hpp"
plant widgets menubar/Probe.hpp
expect widgets 1 "settings -> menubar .*ANOTHER SCREEN'S WIDGETS: settings/Pane.cpp -> menubar/Probe.hpp"

# An arrow back up.
plant up ui/Kit.cpp "gallery/Grid.hpp"
plant up gallery/Grid.hpp
expect up 1 "ui -> gallery .*BACK UP"
echo "include-arrows: planted trees judged as expected"
