#!/bin/sh
# Calls RuboCop for Quenfold, with only its layout cops correcting. Quenfold
# writes one "Cop Key: value" line per setting; RuboCop wants the settings of
# each cop grouped under its name in YAML. RuboCop exits with 1 when offenses
# stay uncorrected, yet its standard output holds the corrected text all the
# same, and Quenfold would report the run as failed.
# RuboCop counts a tab as one column: tab indentation without a width of 1
# makes its indentation cops undo each other until it gives up.
if [ "$1" != "--quenfold-settings" ]; then
    exec rubocop "$@"
fi
settings=$2
input=$3
config="${settings%/*}/quenfold-rubocop.yml"
{
    printf 'AllCops:\n  NewCops: disable\n  SuggestExtensions: false\n'
    awk 'NF {
            cop = $1
            sub(/^[^ ]+ /, "")
            if (!seen[cop]++)
                order[++count] = cop
            body[cop] = body[cop] "  " $0 "\n"
        }
        END {
            width = "Layout/IndentationWidth"
            if (!(width in body))
                body[width] = ""
            if (body["Layout/IndentationStyle"] ~ /EnforcedStyle: tabs/ && body[width] !~ /Width:/)
                body[width] = body[width] "  Width: 1\n"
            if (body[width] != "" && !seen[width])
                order[++count] = width
            for (i = 1; i <= count; i++)
                printf "%s:\n%s", order[i], body[order[i]]
        }' "$settings"
} > "$config" || exit 2
rubocop --cache false --fix-layout --stderr --format quiet --config "$config" --stdin "$input" < "$input"
status=$?
if [ "$status" -eq 1 ]; then
    exit 0
fi
exit "$status"
