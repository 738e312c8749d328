// Reference side of the skin files, run on Mono's binary formatter.
//   fixtures DIR   writes the .NET-made skin files into DIR
//   dump FILE      reads a skin file (coloured skins or ownership list) and prints it in the
//                  canonical text form the tests compare
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable] public class SavedColorSkinData { public string Name; public int R; public int G; public int B; public int A; }
[Serializable] public class SavedColoredSkinData { public int Id; public string Name; public string SkinName; public List<SavedColorSkinData> Colors; }
[Serializable] public class SavedColoredSkinsData { public List<SavedColoredSkinData> Skins; }
[Serializable] public class SkinOpenData { public string Name; public bool IsOpen; }

class AnyLibraryBinder : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) { return Resolve(typeName.Trim()); }

    static Type Resolve(string name) {
        const string list = "System.Collections.Generic.List`1[[";
        if (name.StartsWith(list)) {
            string inner = name.Substring(list.Length, name.Length - list.Length - 2);
            return typeof(List<>).MakeGenericType(Resolve(inner.Split(',')[0].Trim()));
        }
        if (name.EndsWith("[]")) return Resolve(name.Substring(0, name.Length - 2)).MakeArrayType();
        Type t = typeof(SkinOpenData).Assembly.GetType(name);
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

    static SavedColorSkinData C(string name, int r, int g, int b, int a) {
        return new SavedColorSkinData { Name = name, R = r, G = g, B = b, A = a };
    }

    static SavedColoredSkinsData Sample() {
        var s = new SavedColoredSkinsData { Skins = new List<SavedColoredSkinData>(4) };  // spare capacity
        var first = new SavedColoredSkinData { Id = 101, Name = "Fire Fox", SkinName = "Fox", Colors = new List<SavedColorSkinData>(8) };
        first.Colors.Add(C("Body", 255, 90, 78, 255));
        first.Colors.Add(C("Head", 127, 127, 127, 255));
        first.Colors.Add(C("Ears", 0, 0, 0, 0));
        s.Skins.Add(first);
        s.Skins.Add(new SavedColoredSkinData { Id = 102, Name = "Ünï ✓ 名前", SkinName = "Bunny", Colors = new List<SavedColorSkinData>() });
        s.Skins.Add(new SavedColoredSkinData { Id = 9999, Name = "", SkinName = "Robot", Colors = null });
        return s;
    }

    static List<SkinOpenData> SampleOpen() {
        return new List<SkinOpenData>(8) {
            new SkinOpenData { Name = "Buddy", IsOpen = true },
            new SkinOpenData { Name = "Fox", IsOpen = false },
            new SkinOpenData { Name = "Gone", IsOpen = true },
        };
    }

    static string Canonical(object o) {
        var sb = new StringBuilder();
        var skins = o as SavedColoredSkinsData;
        if (skins != null) {
            sb.Append("Skins");
            if (skins.Skins == null) { sb.Append(" <null>\n"); return sb.ToString(); }
            sb.Append('\n');
            foreach (var s in skins.Skins) {
                sb.Append(s.Id).Append('|').Append(s.Name).Append('|').Append(s.SkinName).Append('|');
                if (s.Colors != null)
                    foreach (var c in s.Colors) sb.Append(c.Name).Append(':').Append(c.R).Append(',').Append(c.G).Append(',').Append(c.B).Append(',').Append(c.A).Append(';');
                sb.Append('\n');
            }
            return sb.ToString();
        }
        var open = o as List<SkinOpenData>;
        if (open != null) {
            sb.Append("Open\n");
            foreach (var r in open) sb.Append(r.Name).Append('=').Append(r.IsOpen ? "1" : "0").Append('\n');
            return sb.ToString();
        }
        return null;
    }

    static int Main(string[] args) {
        if (args.Length == 2 && args[0] == "fixtures") {
            Directory.CreateDirectory(args[1]);
            Write(Path.Combine(args[1], "dotnet_SkinsData"), Sample());
            Write(Path.Combine(args[1], "dotnet_SkinsOpenData"), SampleOpen());
            WriteUntyped(Path.Combine(args[1], "dotnet_SkinsData_untyped"), Sample());
            WriteUntyped(Path.Combine(args[1], "dotnet_SkinsOpenData_untyped"), SampleOpen());
            return 0;
        }
        if (args.Length == 2 && args[0] == "dump") {
            string text = Canonical(Read(args[1]));
            if (text == null) { Console.Error.WriteLine("not a skin file"); return 1; }
            Console.Write(text);
            return 0;
        }
        Console.Error.WriteLine("usage: SkinsNrbfTool.exe fixtures DIR | dump FILE");
        return 2;
    }
}
