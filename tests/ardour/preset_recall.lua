-- Run by ardour7-lua (see preset_recall.sh): a session on the dummy backend, an audio track with
-- Quarvane as its insert, a host preset saved with one parameter value, the value changed, the
-- preset recalled through the host. Prints "recalled <value>" once the recall has returned and
-- the host reads the recalled value; the plug-in's own state then holds it too.
local folder, name, presetFolder, parameterName, savedValue, savedState, otherValue, otherState =
    arg[1], arg[2], arg[3], arg[4], tonumber (arg[5]), arg[6], tonumber (arg[7]), arg[8]

AudioEngine:set_backend ("None (Dummy)", "", "")
local session = create_session (folder, name, 48000)
assert (session, "no session")

local plugin = ARDOUR.LuaAPI.new_plugin (session, "Quarvane", ARDOUR.PluginType.VST3, "")
assert (not plugin:isnil (), "the host does not find Quarvane")

local tracks = session:new_audio_track (2, 2, nil, 1, "Analysed",
                                         ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true)
local track = tracks:front ()
assert (track:add_processor_by_index (plugin, 0, nil, true) == 0, "the insert was not added")

local insert = plugin:to_insert ()
local hosted = insert:plugin (0)
local parameter = -1

for i = 0, hosted:parameter_count () - 1 do
    if hosted:parameter_label (i) == parameterName then parameter = i end
end

assert (parameter >= 0, "no parameter " .. parameterName)

-- Whether a preset the host saves now holds the plug-in's state text.
local function savedPresetHolds (presetName, stateText)
    assert (hosted:save_preset (presetName), "the host saved no preset")
    local file = assert (io.open (presetFolder .. "/" .. presetName .. ".vstpreset", "rb"))
    local content = file:read ("a")
    file:close ()
    return content:find (stateText, 1, true) ~= nil
end

-- The host hands a value to the plug-in with its next audio cycle: a preset is saved again until
-- the plug-in's state in it holds the value.
local function setInPlugin (value, presetName, stateText)
    ARDOUR.LuaAPI.set_plugin_insert_param (insert, parameter, value)

    while not savedPresetHolds (presetName, stateText) do
        ARDOUR.LuaAPI.usleep (10000)
    end
end

setInPlugin (savedValue, "Recalled", savedState)
setInPlugin (otherValue, "Other", otherState)
print ("before " .. ARDOUR.LuaAPI.get_plugin_insert_param (insert, parameter, true))

local record = hosted:preset_by_label ("Recalled")
assert (record, "the host lists no preset \"Recalled\"")
assert (hosted:load_preset (record), "the host could not load the preset")
print ("load_preset returned")

-- The plug-in tells the host of the recalled values after the recall: wait for them to arrive.
local function current () return ARDOUR.LuaAPI.get_plugin_insert_param (insert, parameter, true) end

while math.abs (current () - savedValue) > 0.001 do
    ARDOUR.LuaAPI.usleep (10000)
end

print ("recalled " .. current ())
assert (savedPresetHolds ("After", savedState), "the plug-in's state does not hold the recalled value")

session:save_state ("", false, false, false, false, false)
close_session ()
