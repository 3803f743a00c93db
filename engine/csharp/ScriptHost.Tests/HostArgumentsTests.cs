using Marrowvane.ScriptHost;

namespace Marrowvane.Tests;

public class HostArgumentsTests
{
    [Theory]
    [InlineData(0.016667f, 1f / 60f)]
    [InlineData(0.02f, 1f / 50f)]
    [InlineData(0.008333f, 1f / 120f)]
    [InlineData(0.001f, 1f / 1000f)]
    [InlineData(0.000667f, 0.000667f)] // 1/1499 and 1/1500 both round to it: left alone
    [InlineData(0.0123f, 0.0123f)]
    [InlineData(2f, 2f)]
    public void SixDecimalStepIsRestoredToItsRate(float given, float expected) =>
        Assert.Equal(expected, HostArguments.RestoreStep(given));
}
