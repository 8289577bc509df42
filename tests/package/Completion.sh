#!/usr/bin/env bash
# The bash completion of mervanto-tool as bash-completion runs it: what each position offers.
# usage: Completion.sh COMPLETION-FILE WORK
set -u
completion=$1 work=$2
source /usr/share/bash-completion/bash_completion || { echo "bash-completion is not installed"; exit 1; }
source "$completion"
rm -rf "$work" && mkdir -p "$work/folder" && cd "$work" || exit 1
touch stage.mvs match.mvm picture.png booklet.rtf plan.pdf plan.svg model.glb notes.txt

# The words offered for a command line whose last word is being completed, sorted.
offered() {
    COMP_WORDS=("$@") COMP_CWORD=$(($# - 1)) COMP_LINE="$*" COMP_POINT=${#COMP_LINE} COMPREPLY=()
    _mervanto_tool
    printf '%s\n' "${COMPREPLY[@]}" | sort | xargs
}

failed=0
while IFS='|' read -r line expected; do
    read -r -a words <<<"$line"
    [[ $line == *' ' ]] && words+=('')
    got=$(offered "${words[@]}")
    if [[ $got != "$expected" ]]; then
        echo "'$line': offered '$got', expected '$expected'"
        failed=1
    fi
done <<'CASES'
mervanto-tool |--help --install-dir --version booklet check dump gltf pack plan publish render resave stock video views
mervanto-tool re|render resave
mervanto-tool dump |folder match.mvm stage.mvs
mervanto-tool dump -|--help --install-dir
mervanto-tool render -|--camera --help --install-dir --print --size --stage --view
mervanto-tool render --camera |overview saved
mervanto-tool render --camera saved |folder match.mvm stage.mvs
mervanto-tool render --view |3d plan
mervanto-tool render stage.mvs |folder match.mvm picture.png stage.mvs
mervanto-tool booklet |construction profile
mervanto-tool booklet p|profile
mervanto-tool booklet -|--bitmap-fallback --camera --help --install-dir --paper --stages
mervanto-tool booklet profile |folder match.mvm stage.mvs
mervanto-tool booklet profile --stages 1,2 stage.mvs |booklet.rtf folder match.mvm stage.mvs
mervanto-tool plan --paper |a3 a4 letter
mervanto-tool plan --paper=|a3 a4 letter
mervanto-tool plan --scale |fit
mervanto-tool plan --l|--landscape
mervanto-tool plan --install-dir folder stage.mvs |folder match.mvm plan.pdf plan.svg stage.mvs
mervanto-tool plan --stage |
mervanto-tool pack -|--camera --checks --help --install-dir --paper --stages
mervanto-tool pack --camera |overview saved
mervanto-tool pack match.mvm |folder match.mvm plan.pdf stage.mvs
mervanto-tool --install-dir |folder
mervanto-tool resave stage.mvs |folder match.mvm stage.mvs
mervanto-tool gltf --stage 2 stage.mvs |folder match.mvm model.glb stage.mvs
mervanto-tool publish -|--help --install-dir --replace
mervanto-tool publish --replace match.mvm |folder match.mvm stage.mvs
CASES
exit $failed
