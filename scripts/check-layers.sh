#!/usr/bin/env bash
# Checks that the source folders only include downwards: a file may include
# headers of its own folder, of folders in its own layer and of lower layers,
# never of a higher layer. Prints every offending include and exits 1 when
# there is one; exits 0 otherwise. Tests, benchmarks and the demo's content are
# not layered (a test may reach whatever it tests).
set -euo pipefail
cd "$(dirname "$0")/.."

# The layers, highest first; the folders of one line form one layer.
LAYERS=(
  "app desktop tools"                           # start-up, lifecycle, wiring; desktop integration; the programs that make a disk
  "disk"                                        # the disk's archive and trailer, the resource folder, the early unpacking
  "mainwindow nfo exitscreen soundsettings"     # each window with its behaviour
  "ui skin player musicbinding"                 # what the windows share, skins, player logic, the library binding
  "controls"                                    # our own controls
  "platform musiclib"                           # the small OS layer; the music library itself
)
NOT_LAYERED="tests bench demo docs scripts" # and build folders (build*)

declare -A layer_of
for i in "${!LAYERS[@]}"; do
  for folder in ${LAYERS[$i]}; do
    layer_of[$folder]=$i
  done
done

failed=0

# Every top-level folder that holds sources must have a layer.
for dir in */; do
  folder=${dir%/}
  [[ " $NOT_LAYERED " == *" $folder "* || "$folder" == build* ]] && continue
  [[ -n "${layer_of[$folder]+x}" ]] && continue
  if [[ -n "$(find "$folder" -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print -quit)" ]]; then
    echo "check-layers: folder $folder/ holds sources but has no layer in scripts/check-layers.sh"
    failed=1
  fi
done

# Every quoted include of a folder of a higher layer.
for folder in ${LAYERS[*]}; do
  [[ -d "$folder" ]] || continue
  own=${layer_of[$folder]}
  while IFS=: read -r file line_number text; do
    [[ "$text" =~ \"([^\"/]+)/[^\"]*\" ]] || continue
    target=${BASH_REMATCH[1]}
    [[ -n "${layer_of[$target]+x}" ]] || continue
    if (( layer_of[$target] < own )); then
      echo "check-layers: $file:$line_number includes ${BASH_REMATCH[0]}: $target/ is in a layer above $folder/"
      failed=1
    fi
  done < <(find "$folder" -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print0 | sort -z |
             xargs -0 -r grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' || true)
done

if (( failed )); then
  layers=$(printf ' > %s' "${LAYERS[@]}")
  echo "check-layers: includes must point down the layers:${layers:2}"
  exit 1
fi
echo "check-layers: every include points down the layers"
