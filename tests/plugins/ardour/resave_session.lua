-- ardour7-lua resave_session.lua <session folder>
-- Loads the saved session (the plugin restores its state), runs it briefly and saves it again, so
-- that the saved state is what the restored plugin reports.
local folder = arg[1]
AudioEngine:set_backend ("None (Dummy)", "", "")
AudioEngine:start (false)
local s = load_session (folder, "host")
assert (s, "the session did not load")
ARDOUR.LuaAPI.usleep (500000)
s:save_state ("", false, false, false, false, false)
print ("RESAVED")
close_session ()
