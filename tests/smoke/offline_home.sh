# Sourced by the standalone tests. mark_update_check_done: the program's settings in $HOME
# record today's update check, so the program started by a test never asks the network.
mark_update_check_done() {
    local folder="$HOME/.config/Pellucorde/Quarvane"
    mkdir -p "$folder"
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="lastUpdateCheckDate" val="%s"/>\n</PROPERTIES>\n' \
        "$(date +%Y-%m-%d)" >"$folder/Quarvane.settings"
}
