# Sourced: makes a fresh 32-bit Wine prefix for one run, with the null
# graphics driver (DDE needs top-level windows, which it provides without a
# display), and keeps one wine server up for all test programs. The desktop
# picks its driver up when it starts, so the server that wineboot started
# is stopped after the setting is written and a new one is started; wineboot
# then starts the prefix's services with their output on /dev/null (started
# by the first test program instead, they would hold its output open).
export WINEPREFIX=$(mktemp -d /tmp/kstr-wine.XXXXXX)
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY
wineboot -i >/dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
wineserver -k
wineserver -w
wineserver -p
wineboot >/dev/null 2>&1
kstr_wine_cleanup() { wineserver -k 2>/dev/null; rm -rf "$WINEPREFIX"; }
