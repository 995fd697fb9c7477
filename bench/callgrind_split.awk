# Splits a callgrind profile (one thread's file, made with
# --separate-callers, so that every function's name carries its callers,
# innermost first, joined by "'") into the parts of a start: each self cost
# goes to the innermost function of its chain that belongs to a part, else
# to "before main" when main is not in the chain (split into the
# libraries' constructors, run by _dl_init, and the loader: mapping,
# relocations, symbol lookup), else to "the rest". Prints "PART IR" lines
# and "total IR".
#   awk -f bench/callgrind_split.awk callgrind.out.PID.1-01
function named(line,    rest, id) {
    rest = substr(line, index(line, "=") + 1)
    if (match(rest, /^\([0-9]+\)/)) {
        id = substr(rest, 2, RLENGTH - 2)
        rest = substr(rest, RLENGTH + 2)
        if (rest != "") names[id] = rest
        return names[id]
    }
    return rest
}
function part_of(context,    chain, n, i, f, p) {
    if (context in cached) return cached[context]
    n = split(context, chain, "'")
    p = ""
    for (i = 1; i <= n && p == ""; ++i) {
        f = chain[i]
        if (f ~ /^_dl_fixup|^_dl_runtime_resolve|^_dl_profile_fixup/) p = "lazy binding after main"
        else if (f ~ /SizedFace::Measure|::TextWidth\(/) p = "text measuring"
        else if (f ~ /^DecodeBmp\(|^DecodeIco\(|PaletteColor/) p = "picture decoding"
        else if (f ~ /^FcInit$|^FcInitLoadConfigAndFonts$|^FcConfigEnsure$/) p = "fontconfig set-up (FcInit)"
        else if (f ~ /^TForm::Repaint\(/) p = "first paint"
        else if (f ~ /^SDL_Init$|^SDL_InitSubSystem$|^SDL_VideoInit$/) p = "SDL_Init"
        else if (f == "main") p = "the rest"
    }
    for (i = 1; i <= n && p == ""; ++i)
        if (chain[i] == "_dl_init") p = "before main: constructors"
    if (p == "") p = (n >= depth && depth > 0) ? "unknown (deeper than the callers kept)" : "before main: loader"
    cached[context] = p
    return p
}
BEGIN { skip = 0 }
/^fn=/ { current = part_of(named($0)); skip = 0; next }
/^c?fn=|^cfn=/ { named($0); next }
/^calls=/ { skip = 1; next }
/^(ob|fl|fi|fe|cob|cfl|cfi|cfe)=/ { next }
/^[0-9+*-]/ {
    if (skip) { skip = 0; next }
    if (NF >= 2) cost[current] += $2
}
END {
    for (p in cost) { total += cost[p]; print p "\t" cost[p] }
    print "total\t" total
}
