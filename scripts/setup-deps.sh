#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Quobe needs.
# Both README commands call this first; it is quick when everything is present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache mold
  libwxgtk3.2-dev wx3.2-i18n libwxsqlite3-3.2-dev libsqlite3-dev sqlite3
  zlib1g-dev libexpat1-dev libhunspell-dev hunspell-en-us
  libcmark-gfm-dev libcmark-gfm-extensions-dev libfontconfig-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth fonts-dejavu-core x11-utils locales libx11-dev
  openbox xdotool imagemagick xclip time
  epubcheck default-jre-headless calibre pandoc libreoffice-writer-nogui libreoffice-math-nogui poppler-utils
  libwmf-bin emf2svg libchm-bin libxml2-utils
  espeak-ng lame
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# Tests prove that numbers written as text ignore the locale; they need one
# locale whose decimal separator is a comma.
need_locale=1
locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && need_locale=0

[ ${#missing[@]} -eq 0 ] && [ $need_locale -eq 0 ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "Sorry, installing ${missing[*]} needs root or sudo." >&2; exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ $need_locale -eq 1 ]; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
