// The platform's binary serializer doing the work of ArchiveBench.cpp (load and save of the
// late-game archive's graph in memory), for the speed ratio. Build with the oracle's library:
//   mcs -out:/tmp/oracle/archive-bench.exe -r:/tmp/oracle/Assembly-CSharp.dll tests/bench/ArchiveBenchOracle.cs
//   mono /tmp/oracle/archive-bench.exe tests/fixtures/archives/v3-lategame.save
using System;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

public static class ArchiveBenchOracle
{
    static double PerOpMicroseconds(Action op, int iterations)
    {
        for (int i = 0; i < iterations / 10 + 1; i++) op(); // warm-up and JIT
        var best = double.MaxValue;
        for (int round = 0; round < 5; round++)
        {
            var sw = Stopwatch.StartNew();
            for (int i = 0; i < iterations; i++) op();
            sw.Stop();
            best = Math.Min(best, sw.Elapsed.TotalMilliseconds * 1000.0 / iterations);
        }
        return best;
    }

    public static int Main(string[] args)
    {
        var bytes = File.ReadAllBytes(args[0]);
        var formatter = new BinaryFormatter();
        var graph = (GameData)formatter.Deserialize(new MemoryStream(bytes));
        double load = PerOpMicroseconds(() => formatter.Deserialize(new MemoryStream(bytes)), 2000);
        var buffer = new MemoryStream(16384);
        double save = PerOpMicroseconds(() => { buffer.SetLength(0); formatter.Serialize(buffer, graph); }, 2000);
        Console.WriteLine("load_us " + load.ToString("F1") + " save_us " + save.ToString("F1"));
        return 0;
    }
}
