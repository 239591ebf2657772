#!/usr/bin/env bash
# scripts/check-layers on a small tree of its own: each case is one file with one include, the expected
# exit status, and the text its report must hold (empty: no report).
set -euo pipefail
check="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts"
cp "$check" "$work/scripts/check-layers"

cases=(
  # file | included header | status | report
  "model/a.h|shell/b.h|1|model/a.h:2: model may not include shell/b.h (shell is not below model)"
  "platform/core/a.cpp|platform/framework/b.h|1|platform/core may not include platform/framework/b.h"
  "parsing/script/a.cpp|parsing/store/b.h|1|parsing/script may not include parsing/store/b.h"
  "parsing/binary/a.cpp|parsing/translate/b.h|1|parsing/binary may not include parsing/translate/b.h"
  "parsing/store/a.cpp|parsing/script/b.h|0|"
  "shell/a.cpp|platform/core/b.h|0|"
  "program/a.cpp|parsing/translate/b.h|0|"
  "program/a.cpp|editors/b.h|0|"
  "shell/a.cpp|editors/b.h|1|shell may not include editors/b.h"
  "editors/a.cpp|program/b.h|1|editors may not include program/b.h"
  "host/a.cpp|editors/b.h|1|host/a.cpp:2: host may not include editors/b.h (editors is not below host)"
  "host/a.cpp|imageeditor/b.h|1|host may not include imageeditor/b.h"
  "host/a.cpp|dialogeditor/ui/b.h|1|host may not include dialogeditor/ui/b.h"
  "host/a.cpp|shell/b.h|1|host may not include shell/b.h"
  "host/a.cpp|project/b.h|0|"
  "editors/a.cpp|shell/b.h|1|editors may not include shell/b.h"
  "imageeditor/a.cpp|shell/b.h|1|imageeditor may not include shell/b.h"
  "dialogeditor/ui/a.cpp|shell/b.h|1|dialogeditor/ui may not include shell/b.h"
  "editors/a.cpp|host/b.h|0|"
  "shell/a.cpp|host/b.h|0|"
  "tests/model/a.cpp|shell/b.h|0|"
  "model/a.cpp|model/sub/b.h|0|"
  "gadgets/a.cpp|model/b.h|1|gadgets/a.cpp: the folder has no place in the layer table"
)
failed=0
for c in "${cases[@]}"; do
  IFS='|' read -r file header status expected <<<"$c"
  # The script checks the tree of the folder above its own, where the file is written.
  mkdir -p "$work/$(dirname "$file")"
  printf '#pragma once\n#include "%s"\n' "$header" >"$work/$file"
  got=0
  report="$(bash "$work/scripts/check-layers" "$file" 2>&1)" || got=$?
  rm -rf "${work:?}/${file%%/*}"
  if [ "$got" != "$status" ] || { [ -n "$expected" ] && [[ "$report" != *"$expected"* ]]; }; then
    echo "FAILED: $file including $header: status $got (want $status), report: $report"
    failed=1
  fi
done
exit "$failed"
