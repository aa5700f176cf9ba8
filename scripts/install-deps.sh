#!/usr/bin/env bash
# Installs what building, running and testing need on a fresh Debian machine (as root, or
# through sudo). Safe to run again.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang pkg-config ccache git
    juce-modules-source
    libasound2-dev libjack-jackd2-dev libcurl4-openssl-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxcomposite-dev libxext-dev libgl-dev
    libfftw3-dev fonts-jetbrains-mono
    libgtest-dev libgmock-dev libbenchmark-dev libebur128-dev
    xvfb xauth jackd2 x11-apps x11-utils imagemagick xdotool openbox xfwm4 metacity xserver-xephyr x11-xserver-utils dbus python3 gdb
    ardour
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update
$sudo apt-get install -y --no-install-recommends "${missing[@]}"
