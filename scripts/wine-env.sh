# Sourced: makes a fresh 32-bit Wine prefix for one run, with the null
# graphics driver (DDE needs top-level windows, which it provides without a
# display), and keeps one wine server up for all test programs.
export WINEPREFIX=$(mktemp -d /tmp/kstr-wine.XXXXXX)
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
wineserver -p
kstr_wine_cleanup() { wineserver -k 2>/dev/null; rm -rf "$WINEPREFIX"; }
