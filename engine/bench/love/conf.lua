-- The moving-sprites scene's window: 1280x720, no vsync, so that LOVE draws
-- as fast as it can, as the engine does with its frame limiter off.
function love.conf(t)
  t.window.title = "LOVE - moving sprites"
  t.window.width = 1280
  t.window.height = 720
  t.window.vsync = 0
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
end
