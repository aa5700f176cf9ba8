-- Run by ardour7-lua (see preset_recall.sh): a session on the dummy backend, an audio track with
-- Quarvane as its insert, a host preset saved with one parameter value, the value changed, the
-- preset recalled through the host. Prints "recalled <value>" once the recall has returned.
local folder, name, presetFile, parameterName, savedValue, savedState, otherValue =
    arg[1], arg[2], arg[3], arg[4], tonumber (arg[5]), arg[6], tonumber (arg[7])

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

-- The host hands a value to the plug-in with its next audio cycle: the preset is saved again
-- until the plug-in's state in it holds the value.
local function savePreset ()
    local preset = hosted:save_preset ("Recalled")
    assert (preset, "the host saved no preset")
    local file = assert (io.open (presetFile, "rb"))
    local content = file:read ("a")
    file:close ()
    return content:find (savedState, 1, true) ~= nil
end

ARDOUR.LuaAPI.set_plugin_insert_param (insert, parameter, savedValue)

while not savePreset () do
    ARDOUR.LuaAPI.usleep (10000)
end

ARDOUR.LuaAPI.set_plugin_insert_param (insert, parameter, otherValue)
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

session:save_state ("", false, false, false, false, false)
close_session ()
