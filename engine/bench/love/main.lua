-- The engine's end-to-end scene (engine/csharp/BenchGame/MovingSprites.cs)
-- in LOVE: SPRITES moving 32x32 sprites with soft alpha edges bouncing around
-- 1280x720, placed and sped at random over the same ranges. Quits after FRAMES
-- frames. love.run is LOVE's own loop without its 1 ms sleep per frame, so
-- that neither side waits.
local width, height, side = 1280, 720, 32
local count = tonumber(os.getenv("SPRITES") or "1000")
local frames = tonumber(os.getenv("FRAMES") or "300")
local x, y, vx, vy = {}, {}, {}, {}
local ball
local drawn = 0

function love.load()
  ball = love.graphics.newImage("ball.png")
  love.graphics.setBackgroundColor(0x20 / 255, 0x28 / 255, 0x30 / 255)
  love.math.setRandomSeed(17)
  for i = 1, count do
    x[i] = love.math.random() * (width - side)
    y[i] = love.math.random() * (height - side)
    vx[i] = (love.math.random() - 0.5) * 200
    vy[i] = (love.math.random() - 0.5) * 200
  end
end

function love.update(dt)
  dt = math.min(dt, 0.05)
  for i = 1, count do
    x[i] = x[i] + vx[i] * dt
    y[i] = y[i] + vy[i] * dt
    if x[i] < 0 or x[i] > width - side then vx[i] = -vx[i] end
    if y[i] < 0 or y[i] > height - side then vy[i] = -vy[i] end
  end
end

function love.draw()
  for i = 1, count do
    love.graphics.draw(ball, x[i], y[i])
  end
  drawn = drawn + 1
  if drawn >= frames then love.event.quit() end
end

function love.run()
  love.load()
  love.timer.step()
  return function()
    love.event.pump()
    for name, a, b, c, d, e, f in love.event.poll() do
      if name == "quit" then return a or 0 end
      love.handlers[name](a, b, c, d, e, f)
    end
    love.update(love.timer.step())
    if love.graphics.isActive() then
      love.graphics.origin()
      love.graphics.clear(love.graphics.getBackgroundColor())
      love.draw()
      love.graphics.present()
    end
  end
end
