# Which Debian packages are missing, and installing them: the one question
# every set-up script asks, sourced by setup.sh, web-check.sh and
# windows-check.sh.
#   missing_packages PACKAGE...   prints those not installed, one a line
#   install_packages PACKAGE...   installs them (as root); nothing when none

missing_packages() {
    local installed p
    # One question to dpkg for all of them. dpkg answers for the packages it
    # knows and then fails when one is unknown to it (never installed on this
    # machine): that failure must not end the question. A package whose
    # triggers are still to run (another stage installing beside this one)
    # is installed.
    installed=" $({ dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "$@" 2>/dev/null || true; } |
                  sed -n 's/^i[itW]  *//p' | tr '\n' ' ') "
    for p in "$@"; do
        case $installed in *" $p "*) ;; *) echo "$p" ;; esac
    done
}

install_packages() {
    [ $# -gt 0 ] || return 0
    echo "== Installing: $*"
    # Stages run side by side: each waits for dpkg's lock instead of failing.
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 update -qq ||
        echo "note: apt-get update failed"
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "$@"
}
