#include "app/Application.h"

#include "app/FrameLimiter.h"
#include "app/ProjectConfig.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "script/ScriptHostLocator.h"

#include <system_error>
#include <utility>

namespace Marrowvane
{

namespace
{

ScriptBridgeTimeouts RunTimeouts(const RunOptions& options, ScriptBridgeTimeouts timeouts)
{
    timeouts.waitForEveryAnswer = options.Unhurried();
    return timeouts;
}

} // namespace

Application::Application(RunOptions runOptions, ScriptBridgeTimeouts timeouts)
    : scriptRuntime(RunTimeouts(runOptions, timeouts)), options(std::move(runOptions)),
      screenshots(options.screenshotsAt),
      developerLoop(options.Watching(), options.frames.has_value() || options.replay.has_value())
{
}

std::int32_t Application::Run(const std::filesystem::path& projectPath)
{
    ProjectConfig config;
    if (!LoadProjectConfig(projectPath, config))
    {
        return 1;
    }
    // A bad recording stops the run before anything opens.
    if ((options.replay && !replay.Open(*options.replay)) ||
        (options.inputRecording && !recorder.Open(*options.inputRecording)))
    {
        return 1;
    }

    if (options.headless)
    {
        Window::RequestHeadless();
    }
    if (!window.Create(config.window.width, config.window.height, config.window.title))
    {
        return 1;
    }
    if (!renderer.Initialize(window))
    {
        return 1;
    }
    if (!audio.Open(options.headless, options.recording))
    {
        return 1;
    }
    renderer.SetAssetRoot(config.root);
    renderer.SetPixelPerfect(config.pixelPerfect);

    ScriptHostConfig scriptConfig;
    scriptConfig.projectDirectory = config.root;
    scriptConfig.gameAssemblyPath = config.mainAssembly;
    scriptConfig.command = config.scriptHost;
    scriptConfig.mainClass = config.mainClass;
    scriptConfig.startScene = config.startScene;
    scriptConfig.fixedDeltaTime = config.fixedDeltaTime;
    scriptConfig.x = config.x;
    scriptConfig.y = config.y;

    // The .NET script host needs its assembly and the game's; a project's own
    // script host finds what it needs itself.
    if (scriptConfig.command.empty())
    {
        scriptConfig.scriptHostPath = ScriptHostLocator(config.root);
        if (!PathExists(scriptConfig.scriptHostPath))
        {
            LogError("Script host was not found: " + PathToUtf8(scriptConfig.scriptHostPath));
            return 1;
        }
        if (!PathExists(scriptConfig.gameAssemblyPath))
        {
            LogError("Game assembly was not found: " + PathToUtf8(scriptConfig.gameAssemblyPath));
            return 1;
        }
    }
    if (!scriptRuntime.Start(scriptConfig))
    {
        return 1;
    }
    FollowHostTextInput();
    scriptRuntime.SendStart();
    if (scriptRuntime.GetBridge().IsStartInterrupted())
    {
        return 1;
    }
    // A project's own script host may have no game file: the project folder
    // itself is then no file to watch.
    std::error_code notAFile;
    if (scriptConfig.command.empty() ||
        std::filesystem::is_regular_file(scriptConfig.gameAssemblyPath, notAFile))
    {
        developerLoop.Watch(scriptConfig.gameAssemblyPath);
    }
    clock.Reset();
    LogInfo("Running project: " + config.name);

    std::int32_t exitCode = 0;
    std::int64_t framesRun = 0;
    while (window.PumpMessages())
    {
        // A replay puts the recorded input over what the devices did; its
        // end ends the run as a close would.
        if (replay.IsOpen() && !replay.NextFrame())
        {
            break;
        }
        if (!developerLoop.BeforeFrame(scriptRuntime))
        {
            break; // Esc on the error screen: as if the window was closed
        }
        FollowHostTextInput(); // a restarted host (F5) may read text or not
        developerLoop.PollAssets(renderer, audio, scriptRuntime);
        if (!RunFrame(config))
        {
            // A counted run tests the game: a script host that can no longer
            // answer fails it, and the frame it left unanswered is not drawn,
            // so the screenshot keeps the last frame the game drew.
            exitCode = 1;
            break;
        }
        ++framesRun;
        screenshots.AfterFrame(framesRun, renderer);
        // The game's QUIT: the frame was drawn, now it ends as if closed.
        if (scriptRuntime.GetBridge().Frame().IsQuitRequested() ||
            (options.frames && framesRun >= *options.frames))
        {
            break;
        }
    }
    scriptRuntime.Shutdown();
    const bool audioClosed = audio.Close();
    const bool inputRecorded = recorder.Close();
    const bool screenshotsTaken = screenshots.Finish(framesRun);
    if (!audioClosed || !inputRecorded || !screenshotsTaken)
    {
        exitCode = 1;
    }
    if (window.IsDisplayLost())
    {
        LogError("Lost the connection to the display; the game was shut down.");
        exitCode = 1;
    }

    if (options.screenshot)
    {
        std::error_code ignored;
        if (options.screenshot->has_parent_path())
        {
            std::filesystem::create_directories(options.screenshot->parent_path(), ignored);
        }
        if (!renderer.SaveScreenshot(*options.screenshot))
        {
            LogError("Could not write screenshot: " + PathToUtf8(*options.screenshot));
            return 1;
        }
    }
    return exitCode;
}

void Application::FollowHostTextInput()
{
    // Text comes with the "input" extension only: an input method stays
    // away from games that never read it. Each script host is asked once.
    const ScriptBridge& bridge = scriptRuntime.GetBridge();
    if (&bridge != textInputHost)
    {
        textInputHost = &bridge;
        window.SetTextInput(bridge.Frame().GetAgreedExtensions().Has(ProtocolExtension::Input));
    }
}

bool Application::RunFrame(const ProjectConfig& config)
{
    const std::int64_t frameStart = pacer.NowNanoseconds();
    float dt = clock.Tick();
    if (options.fixedDeltaTime)
    {
        dt = *options.fixedDeltaTime;
    }
    // A recorded step was clamped when it was recorded; clamped again by a
    // changed maxDeltaTime it would change the game's time.
    dt = replay.IsOpen() ? replay.TimeStep() : ClampDeltaTime(dt, config.maxDeltaTime);
    recorder.RecordFrame(dt);

    scriptRuntime.Update(dt);
    if ((IsCountedRun() && !scriptRuntime.GetBridge().CanAnswer()) ||
        scriptRuntime.GetBridge().IsAnswerLimitHit())
    {
        return false;
    }
    audio.RunFrame(scriptRuntime.TakeAudioCommands(), dt);
    const FrameSnapshot& snapshot = scriptRuntime.GetFrame();

    developerLoop.AfterExchange(scriptRuntime);

    // A script host that stopped drew nothing new: the error screen goes
    // over the last frame.
    if (developerLoop.DrawsGame())
    {
        renderer.BeginFrame(config.backgroundColor);
        renderer.SetCamera(snapshot.camera);
        renderer.DrawRects(snapshot.rects);
        renderer.DrawSprites(snapshot.sprites);
        renderer.DrawCommands(snapshot.draws);
        renderer.DrawDebugRects(snapshot.debugRects);
    }
    const Window::Size client = window.GetClientSize();
    developerLoop.Draw(renderer, client.width, client.height);
    renderer.Present();
    developerLoop.AfterPresent();

    // An unhurried run has no real-time duty: it runs as fast as it can
    // unless asked to keep pace.
    if (!options.Unhurried() || options.pace)
    {
        limiter.LimitFrame(frameStart, config.targetFps, config.enableFrameLimiter, pacer);
    }
    return true;
}

} // namespace Marrowvane
