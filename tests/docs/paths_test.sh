#!/usr/bin/env bash
# Every file or folder of the repository that the README and docs/ name in
# backquotes exists: a path left behind by a move or a rename is a wrong
# signpost for the next reader.
#   paths_test.sh SOURCE_DIR
set -u
root="$1"
cd "$root" || exit 1
folders='app|core|level|sound|entity|objects|player|camera|render|platform|tools|tests|docs|scripts|packaging|bench|fuzz|cmake'
missing=0
for doc in README.md docs/*.md; do
  # `path`, `path:line` or `path (note)`: the first word up to a colon.
  while IFS= read -r name; do
    path=${name%%[: ]*}
    path=${path%/}
    # A pattern stands for the files it matches (sound/wav_sink.*, kestrune-*.1).
    if [[ $path == *[\*\{]* ]]; then
      pattern=${path//\{*\}/*}
      [ -n "$(compgen -G "$pattern")" ] && continue
    elif [ -e "$path" ]; then
      continue
    fi
    echo "$doc names \`$name\`, which is not in the repository"
    missing=1
  done < <(grep -o '`[^`]*`' "$doc" | tr -d '`' | grep -E "^($folders)/[A-Za-z0-9_./*{},-]*" | grep -v '<' | sort -u)
done
exit $missing
