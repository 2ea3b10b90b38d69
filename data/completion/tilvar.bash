# bash completion for tilvar                               -*- shell-script -*-

_tilvar_layouts="maximize centered columns rows masterStack grid bsp"

_tilvar_actions="leftHalf rightHalf centerHalf topHalf bottomHalf
    topLeft topRight bottomLeft bottomRight
    firstThird centerThird lastThird firstTwoThirds centerTwoThirds lastTwoThirds
    firstFourth secondFourth thirdFourth lastFourth firstThreeFourths lastThreeFourths
    topLeftSixth topCenterSixth topRightSixth bottomLeftSixth bottomCenterSixth bottomRightSixth
    maximize almostMaximize maximizeHeight larger smaller center
    moveLeft moveRight moveUp moveDown restore nextDisplay previousDisplay"

_tilvar_commands="arrange next-layout previous-layout rotate undo layout action menu settings status
    displays windows daemon plan frame simulate"

_tilvar() {
    local cur prev command i
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=${COMP_WORDS[COMP_CWORD - 1]}

    # The first word that is not an option names the subcommand.
    command=
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} != -* ]]; then
            command=${COMP_WORDS[i]}
            break
        fi
    done

    case $prev in
        --layout)
            mapfile -t COMPREPLY < <(compgen -W "$_tilvar_layouts" -- "$cur")
            return
            ;;
        --pane)
            mapfile -t COMPREPLY < <(compgen -W "general layouts shortcuts apps updates about" -- "$cur")
            return
            ;;
        --display)
            # Names come from `tilvar displays`; asking the X server on every
            # tab could hang on a stuck one, so none is offered.
            COMPREPLY=()
            return
            ;;
    esac

    local words
    case $command in
        "")
            words="$_tilvar_commands --help --version"
            ;;
        arrange)
            words="--layout --next --previous --rotate --display --dry-run --json --help"
            ;;
        layout | action)
            # One name, then the options.
            local given=0
            for ((i = i + 1; i < COMP_CWORD; i++)); do
                [[ ${COMP_WORDS[i]} != -* ]] && given=1
            done
            if ((given)) || [[ $cur == -* ]]; then
                words="--json --help"
            elif [[ $command == layout ]]; then
                words=$_tilvar_layouts
            else
                words=$_tilvar_actions
            fi
            ;;
        next-layout | previous-layout | rotate | undo | status | displays)
            words="--json --help"
            ;;
        windows)
            words="--display --json --help"
            ;;
        settings)
            words="--pane --help"
            ;;
        daemon)
            words="--print-messages --help"
            ;;
        *)
            words="--help"
            ;;
    esac
    mapfile -t COMPREPLY < <(compgen -W "$words" -- "$cur")
} &&
    complete -F _tilvar tilvar
