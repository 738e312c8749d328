// Reference side of the binary record format, run on Mono's binary formatter.
//   fixtures DIR   writes the .NET-made test files into DIR
//   dump FILE      reads a UserData file and prints it in the canonical text form the tests compare
//   bench N DIR    times N encodes, decodes, saves and loads (in DIR) of a 40-resource UserData;
//                  prints medians in microseconds
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable] public class ResourceData { public string Id; public int Value; }
[Serializable] public class MiniGameStatisticData { public int CountGames; public int GameplayTimeSeconds; }
[Serializable] public class MiniGamesStatisticData { public List<MiniGameStatisticData> Games; }
[Serializable] public class UserData {
    public string Name;
    public List<ResourceData> Resources;
    public MiniGamesStatisticData MiniGamesStatisticData;
    [NonSerialized] public object _resourcesConfigData;
}
// A record of another kind, for the "wrong record" cases.
[Serializable] public class SkinOpenData { public int Id; public bool IsOpen; }

// Our files name their own library; bind every class by name, whatever library it claims.
class AnyLibraryBinder : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) { return Resolve(typeName.Trim()); }

    static Type Resolve(string name) {
        const string list = "System.Collections.Generic.List`1[[";
        if (name.StartsWith(list)) {
            string inner = name.Substring(list.Length, name.Length - list.Length - 2);
            return typeof(List<>).MakeGenericType(Resolve(inner.Split(',')[0].Trim()));
        }
        if (name.EndsWith("[]")) return Resolve(name.Substring(0, name.Length - 2)).MakeArrayType();
        Type t = typeof(UserData).Assembly.GetType(name);
        return t ?? Type.GetType(name, true);
    }
}

static class Program {
    static void Write(string path, object o) {
        using (var f = File.Create(path)) new BinaryFormatter().Serialize(f, o);
    }

    // The formatter's compact style: class records without member types.
    static void WriteUntyped(string path, object o) {
        var bf = new BinaryFormatter();
        bf.TypeFormat = System.Runtime.Serialization.Formatters.FormatterTypeStyle.TypesWhenNeeded;
        using (var f = File.Create(path)) bf.Serialize(f, o);
    }

    static object Read(string path) {
        var bf = new BinaryFormatter();
        bf.Binder = new AnyLibraryBinder();
        using (var f = File.OpenRead(path)) return bf.Deserialize(f);
    }

    static UserData Sample() {
        // The name and a resource id are one string object, so the file shares it by reference.
        string shared = "player1";
        var u = new UserData();
        u.Name = shared;
        u.Resources = new List<ResourceData>(8);  // spare capacity: 8 slots, 5 used
        u.Resources.Add(new ResourceData { Id = "coin", Value = 150 });
        u.Resources.Add(new ResourceData { Id = shared, Value = 3 });
        u.Resources.Add(new ResourceData { Id = "gem", Value = -20 });
        u.Resources.Add(new ResourceData { Id = "Ünïcødé ✓ 名前", Value = int.MaxValue });
        u.Resources.Add(new ResourceData { Id = "xp", Value = int.MinValue });
        u.MiniGamesStatisticData = new MiniGamesStatisticData { Games = new List<MiniGameStatisticData>() };
        u.MiniGamesStatisticData.Games.Add(new MiniGameStatisticData { CountGames = 7, GameplayTimeSeconds = 420 });
        return u;
    }

    static UserData Benchmark() {
        var u = new UserData { Name = "", Resources = new List<ResourceData>() };
        for (int k = 0; k < 40; ++k) u.Resources.Add(new ResourceData { Id = "resource_" + k, Value = k * 37 });
        return u;
    }

    public static string Canonical(UserData u) {
        var sb = new StringBuilder();
        sb.Append("Name=").Append(u.Name ?? "<null>").Append('\n');
        sb.Append("Resources=");
        if (u.Resources == null) sb.Append("<null>");
        else foreach (var r in u.Resources) sb.Append(r.Id).Append(':').Append(r.Value).Append(';');
        sb.Append('\n').Append("Stats=");
        if (u.MiniGamesStatisticData == null) sb.Append("<null>");
        else if (u.MiniGamesStatisticData.Games == null) sb.Append("<no games>");
        else foreach (var g in u.MiniGamesStatisticData.Games) sb.Append(g.CountGames).Append('/').Append(g.GameplayTimeSeconds).Append(';');
        sb.Append('\n');
        return sb.ToString();
    }

    static double Median(List<double> xs) { xs.Sort(); return xs[xs.Count / 2]; }

    static int Main(string[] args) {
        if (args.Length == 2 && args[0] == "fixtures") {
            string dir = args[1];
            Directory.CreateDirectory(dir);
            Write(Path.Combine(dir, "dotnet_user.dat"), Sample());
            WriteUntyped(Path.Combine(dir, "dotnet_user_untyped.dat"), Sample());
            Write(Path.Combine(dir, "dotnet_user_empty.dat"), new UserData { Name = "", Resources = new List<ResourceData>() });
            Write(Path.Combine(dir, "dotnet_user_null_list.dat"), new UserData { Name = null, Resources = null });
            var strings = new List<string>(6) { "a", "ß", null, "a" };
            Write(Path.Combine(dir, "dotnet_strings.dat"), strings);
            Write(Path.Combine(dir, "dotnet_bytes.dat"), new byte[] { 0, 1, 2, 250, 255 });
            Write(Path.Combine(dir, "dotnet_other_record.dat"),
                  new List<SkinOpenData> { new SkinOpenData { Id = 3, IsOpen = true } });
            return 0;
        }
        if (args.Length == 2 && args[0] == "dump") {
            var u = Read(args[1]) as UserData;
            if (u == null) { Console.Error.WriteLine("not a UserData"); return 1; }
            Console.Write(Canonical(u));
            return 0;
        }
        if (args.Length == 3 && args[0] == "bench") {
            int n = int.Parse(args[1]);
            string file = Path.Combine(args[2], "User.dat");
            Directory.CreateDirectory(args[2]);
            var u = Benchmark();
            var times = new Dictionary<string, List<double>>();
            foreach (var key in new[] { "encode_us", "decode_us", "save_us", "load_us" }) times[key] = new List<double>();
            byte[] bytes = null;
            var sw = new Stopwatch();
            for (int k = 0; k < n + 50; ++k) {  // the first rounds warm up the JIT
                bool keep = k >= 50;
                sw.Restart();
                using (var ms = new MemoryStream()) { new BinaryFormatter().Serialize(ms, u); bytes = ms.ToArray(); }
                if (keep) times["encode_us"].Add(sw.Elapsed.TotalMilliseconds * 1000.0);
                sw.Restart();
                using (var ms = new MemoryStream(bytes)) { var bf = new BinaryFormatter(); bf.Binder = new AnyLibraryBinder(); bf.Deserialize(ms); }
                if (keep) times["decode_us"].Add(sw.Elapsed.TotalMilliseconds * 1000.0);
                sw.Restart();
                Write(file, u);
                if (keep) times["save_us"].Add(sw.Elapsed.TotalMilliseconds * 1000.0);
                sw.Restart();
                Read(file);
                if (keep) times["load_us"].Add(sw.Elapsed.TotalMilliseconds * 1000.0);
            }
            foreach (var kv in times)
                Console.WriteLine(kv.Key + " " + Median(kv.Value).ToString("F2", System.Globalization.CultureInfo.InvariantCulture));
            Console.WriteLine("bytes " + bytes.Length);
            return 0;
        }
        Console.Error.WriteLine("usage: NrbfTool.exe fixtures DIR | dump FILE | bench N DIR");
        return 2;
    }
}
