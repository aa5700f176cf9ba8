# Shared settings of the build scripts.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

# ccache keys on paths relative to the checkout, so every clone and build folder shares objects.
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1   # debug builds too: a fresh clone elsewhere still hits the cache
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-8G}"

# configure BUILD_DIR [cmake options...]
configure() {
    local dir=$1
    shift
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
}
