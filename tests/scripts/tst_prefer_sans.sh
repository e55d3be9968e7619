#!/usr/bin/env bash
# scripts/prefer-sans makes its family the first choice for sans-serif even over a
# user's own fontconfig rule that prefers another, and runs nothing when the family
# cannot be had.   tests/scripts/tst_prefer_sans.sh PATH/TO/prefer-sans
set -uo pipefail
prefer_sans=${1:?usage: tst_prefer_sans.sh PATH/TO/prefer-sans}

# A home of its own: the user's fonts.conf is the one written here, and the
# fontconfig file of whatever runs the suite (prefer-sans itself, in CI) is left out.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch XDG_CONFIG_HOME=$scratch/config XDG_CACHE_HOME=$scratch/cache
unset FONTCONFIG_FILE FONTCONFIG_PATH
mkdir -p "$XDG_CONFIG_HOME/fontconfig"

installed=$(fc-list : family | tr ',' '\n')
for needed in "DejaVu Sans" "Noto Sans"; do
    if ! grep -qx "$needed" <<<"$installed"; then
        echo "FAIL: $needed is not installed (scripts/bootstrap installs it)"
        exit 1
    fi
done

# The user's own choice, as strong as a rule can make it.
user_prefers() {
    cat >"$XDG_CONFIG_HOME/fontconfig/fonts.conf" <<XML
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test qual="any" name="family"><string>sans-serif</string></test>
    <edit name="family" mode="prepend_first" binding="strong"><string>$1</string></edit>
  </match>
</fontconfig>
XML
}

passed=0
failed=0
fail() {
    echo "FAIL: $*"
    failed=$((failed + 1))
}

# user's family | FAMILY given | the name asked for | what it resolves to under
# prefer-sans ("refused": prefer-sans stops, names the family it got instead and
# runs nothing)
cases=(
    "DejaVu Sans|Noto Sans|sans-serif|Noto Sans"
    "Noto Sans|DejaVu Sans|sans-serif|DejaVu Sans"
    # What Qt asks for by default.
    "DejaVu Sans|Noto Sans|Sans Serif|Noto Sans"
    "DejaVu Sans|No Such Family Sans|sans-serif|refused"
)
for case in "${cases[@]}"; do
    IFS='|' read -r user family asked expected <<<"$case"
    what="user prefers $user, prefer-sans \"$family\", $asked"
    user_prefers "$user"
    # The setup holds: without prefer-sans, the user's family wins.
    plain=$(fc-match -f '%{family[0]}' "$asked")
    if [[ $plain != "$user" ]]; then
        fail "$what: without prefer-sans it resolves to \"$plain\", not the user's \"$user\""
        continue
    fi
    ran=$scratch/ran
    rm -f "$ran"
    status=0
    out=$("$prefer_sans" "$family" bash -c 'touch "$0" && fc-match -f "%{family[0]}" "$1"' "$ran" "$asked" \
        2>"$scratch/stderr") || status=$?
    err=$(<"$scratch/stderr")
    if [[ $expected == refused ]]; then
        if ((status == 0)); then
            fail "$what: exit status 0, printed \"$out\""
        elif [[ -e $ran ]]; then
            fail "$what: the command was run"
        elif [[ $err != *"$family"* || $err != *"$user"* ]]; then
            fail "$what: the message does not name \"$family\" and \"$user\": $err"
        else
            passed=$((passed + 1))
        fi
    elif ((status != 0)) || [[ $out != "$expected" ]]; then
        fail "$what: exit status $status, printed \"$out\", expected \"$expected\"${err:+; stderr: $err}"
    else
        passed=$((passed + 1))
    fi
done

echo "$passed passed, $failed failed"
((failed == 0))
