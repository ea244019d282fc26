#!/usr/bin/env bash
# Checks that the folders of details/ include one another in one direction only: each folder
# uses the folders beneath it and never one above it or beside it.
#
#   5  details/RegistrarDetalles.*   registers every form of the folder
#   4  details/annexes, details/fixedassets
#   3  details/assistants
#   2  details/boxlists
#   1  details/registers
#   0  details/ (every other file)     what several folders share
#
# Usage: capas_details.sh REPO
set -uo pipefail

repo="${1:?usage: capas_details.sh REPO}"
cd "$repo" || exit 1

nivel() { # nivel PATH: the layer of a file of details/
    case "$1" in
        details/RegistrarDetalles.*) echo 5 ;;
        details/annexes/* | details/fixedassets/*) echo 4 ;;
        details/assistants/*) echo 3 ;;
        details/boxlists/*) echo 2 ;;
        details/registers/*) echo 1 ;;
        details/*/*) echo "?" ;;
        details/*) echo 0 ;;
    esac
}

fallas=0
revisados=0
while IFS= read -r archivo; do
    desde="$(nivel "$archivo")"
    if [ "$desde" = "?" ]; then
        echo "FAIL: $archivo lies in a folder without a layer" >&2
        fallas=$((fallas + 1))
        continue
    fi
    while IFS= read -r incluido; do
        revisados=$((revisados + 1))
        [ "$(dirname "$incluido")" = "$(dirname "$archivo")" ] && continue
        hacia="$(nivel "$incluido")"
        if [ "$hacia" = "?" ] || [ "$hacia" -ge "$desde" ]; then
            echo "FAIL: $archivo (layer $desde) includes $incluido (layer $hacia)" >&2
            fallas=$((fallas + 1))
        fi
    done < <(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\(details/[^"]*\)".*|\1|p' "$archivo")
done < <(find details -name '*.h' -o -name '*.cpp' | sort)

echo "$revisados includes of details/ read, $fallas against the layers"
[ "$revisados" -gt 0 ] && [ "$fallas" -eq 0 ]
