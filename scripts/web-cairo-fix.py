#!/usr/bin/env python3
"""Cairo 1.16 hands two-argument line_to functions to the spline code through its three-argument
point-function type. Native code tolerates the extra argument; WebAssembly checks the signature
of every indirect call and traps ("function signature mismatch") at the first curved fill. This
gives each such function a three-argument wrapper and passes that instead.

    web-cairo-fix.py CAIRO_SRC_DIR
"""
import pathlib
import re
import sys

CAST = re.compile(r"\(cairo_spline_add_point_func_t\)\s*([A-Za-z_][A-Za-z0-9_]*)\b(?!\s*->)")
src = pathlib.Path(sys.argv[1])
fixed = 0
for path in sorted(src.glob("*.c")):
    text = path.read_text()
    names = []
    cpf = False
    for name in dict.fromkeys(CAST.findall(text)):
        # Only the functions that really take two arguments.
        m = re.search(r"^" + name + r"\s*\(([^)]*)\)\s*\n\{", text, re.M)
        if m and m.group(1).count(",") == 1:
            names.append(name)
    if "(cairo_spline_add_point_func_t)cpf->line_to" in text:
        # The flattening interpreter: route the spline's points through the caller's line_to.
        text = text.replace("(cairo_spline_add_point_func_t)cpf->line_to,\n\t\t\t      cpf->closure,",
                            "_cpf_spline_point,\n\t\t\t      cpf,")
        text = text.replace("static cairo_status_t\n_cpf_curve_to",
                            "static cairo_status_t\n_cpf_spline_point (void *closure,"
                            " const cairo_point_t *point, const cairo_slope_t *tangent)\n{\n"
                            "    cpf_t *cpf = closure;\n"
                            "    return cpf->line_to (cpf->closure, point);\n}\n\n"
                            "static cairo_status_t\n_cpf_curve_to", 1)
        cpf = True
        fixed += 1
    if not names and not cpf:
        continue
    if names:
        decls = "".join(
            f"\nstatic cairo_status_t {n} (void *closure, const cairo_point_t *point);\n"
            f"static cairo_status_t {n}__spline (void *closure, const cairo_point_t *point,"
            f" const cairo_slope_t *tangent)\n{{\n    return {n} (closure, point);\n}}\n"
            for n in names)
        last_include = list(re.finditer(r"^#include .*$", text, re.M))[-1]
        text = text[: last_include.end()] + "\n" + decls + text[last_include.end():]
        for n in names:
            text = re.sub(r"\(cairo_spline_add_point_func_t\)\s*" + n + r"\b", n + "__spline", text)
        fixed += len(names)
    path.write_text(text)
    fixed_here = ", ".join(names)
    print(f"web-cairo-fix: {path.name}: {fixed_here or 'cpf line_to'}", file=sys.stderr)
if fixed == 0:
    sys.exit("web-cairo-fix: found nothing to fix: is this cairo 1.16?")
