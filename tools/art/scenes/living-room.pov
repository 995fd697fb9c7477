// The game's background photo: a Christmas living room at night in warm, dim
// lamplight, Father Christmas in a wing armchair beside a lit tree.
// Metres; the floor is y = 0, the back wall z = 3.2, the camera looks at it.
#version 3.7;
#include "shapes.inc"

global_settings {
  assumed_gamma 1.0
  max_trace_level 8
  // A warm ambient term stands in for light bounced off the walls. Radiosity
  // would look a shade softer but samples differently on every threaded run,
  // and the stored photo must come out the same each time it is rendered.
  ambient_light rgb <1.0, 0.8, 0.6>
}
#default { finish { ambient 0.1 diffuse 0.7 } }

#declare BackWall = 3.2;
#declare LeftWall = -3.4;
#declare Ceiling = 2.6;

camera {
  perspective
  location <-0.05, 1.22, -2.9>
  look_at <0.05, 1.08, 3>
  right x * image_width / image_height
  angle 56
}

// ---------------------------------------------------------------- lights
// The room lamp, off to the left, large so shadows stay soft.
light_source { <-2.2, 2.3, -1.2> color rgb <1.0, 0.66, 0.34> * 0.75
  area_light x * 0.8, y * 0.8, 4, 4 adaptive 1 circular orient
  fade_distance 3.5 fade_power 1.5
}
// Fill from behind the camera, weak, so nothing falls to pure black.
light_source { <0.5, 1.8, -3.2> color rgb <1.0, 0.74, 0.48> * 0.12 shadowless }

// ---------------------------------------------------------------- room
#declare Plaster = texture {
  pigment { granite color_map { [0 rgb <0.74, 0.67, 0.54>] [1 rgb <0.80, 0.73, 0.60>] } scale 0.3 }
  normal { granite 0.06 scale 0.05 }
  finish { diffuse 0.75 }
}
#declare DarkWood = texture {
  pigment { wood turbulence 0.08 color_map { [0 rgb <0.16, 0.07, 0.03>] [0.6 rgb <0.22, 0.10, 0.04>] [1 rgb <0.12, 0.05, 0.02>] } scale 0.04 rotate x * 90 }
  finish { diffuse 0.7 specular 0.25 roughness 0.02 reflection 0.02 }
}

// Floor of oak boards with dark seams.
plane { y, 0
  texture {
    pigment { wood turbulence 0.05 color_map { [0 rgb <0.42, 0.24, 0.11>] [0.5 rgb <0.50, 0.30, 0.14>] [1 rgb <0.38, 0.21, 0.09>] } scale 0.05 rotate y * 90 }
    finish { diffuse 0.7 specular 0.2 roughness 0.03 reflection 0.04 }
  }
  texture {
    pigment { gradient x color_map { [0 rgbt <0.08, 0.04, 0.02, 0>] [0.04 rgbt <0.1, 0.05, 0.02, 1>] [1 rgbt <0.1, 0.05, 0.02, 1>] } scale 0.16 }
  }
}

// Walls with a window hole, and the ceiling.
difference {
  union {
    plane { -z, -BackWall }
    plane { x, LeftWall }
    plane { -y, -Ceiling }
  }
  box { <-1.55, 0.95, BackWall - 0.3>, <-0.35, 2.15, BackWall + 3> }
  texture { Plaster }
}
// Skirting board.
box { <LeftWall, 0, BackWall - 0.02>, <4, 0.12, BackWall> texture { DarkWood } }

// ---------------------------------------------------------------- window
// Night outside: deep blue with falling snow.
plane { -z, -(BackWall + 1.5)
  texture { pigment { gradient y color_map { [0 rgb <0.02, 0.03, 0.09>] [1 rgb <0.05, 0.08, 0.18>] } scale 3 } finish { emission 0.6 diffuse 0 } }
  texture { pigment { granite color_map { [0 rgbt 1] [0.82 rgbt 1] [0.84 rgbt <0.8, 0.85, 1, 0.2>] [1 rgbt <0.8, 0.85, 1, 0.2>] } scale 0.25 } finish { emission 0.5 diffuse 0 } }
}
#declare WindowPaint = texture { pigment { rgb <0.88, 0.86, 0.80> } finish { diffuse 0.7 specular 0.2 } }
union {
  // frame
  difference {
    box { <-1.6, 0.9, BackWall - 0.06>, <-0.3, 2.2, BackWall + 0.02> }
    box { <-1.52, 0.98, BackWall - 0.1>, <-0.38, 2.12, BackWall + 0.1> }
  }
  // sill
  box { <-1.68, 0.86, BackWall - 0.16>, <-0.22, 0.92, BackWall> }
  // small panes: three across, four down
  #declare Bar = 0;
  #while (Bar < 2)
    box { <-1.52 + (Bar + 1) * 0.38 - 0.012, 0.98, BackWall - 0.04>, <-1.52 + (Bar + 1) * 0.38 + 0.012, 2.12, BackWall> }
    #declare Bar = Bar + 1;
  #end
  #declare Bar = 0;
  #while (Bar < 3)
    box { <-1.52, 0.98 + (Bar + 1) * 0.285 - 0.012, BackWall - 0.04>, <-0.38, 0.98 + (Bar + 1) * 0.285 + 0.012, BackWall> }
    #declare Bar = Bar + 1;
  #end
  texture { WindowPaint }
}

// ---------------------------------------------------------------- picture on the wall
union {
  difference {
    box { <0.05, 1.38, BackWall - 0.04>, <0.85, 1.98, BackWall> }
    box { <0.11, 1.44, BackWall - 0.06>, <0.79, 1.92, BackWall + 0.01> }
    texture { pigment { rgb <0.55, 0.38, 0.12> } finish { diffuse 0.6 specular 0.5 metallic roughness 0.03 } }
  }
  // a winter landscape: pale sky over blue-white hills and a dark wood
  box { <0.11, 1.44, BackWall - 0.025>, <0.79, 1.92, BackWall - 0.005>
    texture {
      pigment {
        gradient y
        color_map {
          [0.00 rgb <0.75, 0.78, 0.85>] [0.35 rgb <0.62, 0.68, 0.80>]
          [0.36 rgb <0.12, 0.20, 0.14>] [0.50 rgb <0.16, 0.26, 0.18>]
          [0.51 rgb <0.55, 0.62, 0.74>] [1.00 rgb <0.85, 0.72, 0.55>]
        }
        turbulence 0.12 scale 0.48 translate y * 1.44
      }
      finish { diffuse 0.7 specular 0.1 }
    }
  }
}

// ---------------------------------------------------------------- desk and chair
#declare Desk = union {
  box { <-0.55, 0.72, -0.3>, <0.55, 0.76, 0.3> }
  box { <-0.55, 0, -0.28>, <-0.15, 0.72, 0.28> }          // drawers
  box { <0.50, 0, -0.28>, <0.55, 0.72, 0.28> }            // leg panel
  box { <-0.15, 0.58, -0.28>, <0.50, 0.72, 0.28> }        // middle drawer
  // drawer fronts and knobs
  #declare Drawer = 0;
  #while (Drawer < 3)
    box { <-0.53, 0.04 + Drawer * 0.23, -0.305>, <-0.17, 0.23 + Drawer * 0.23, -0.28> }
    sphere { <-0.35, 0.135 + Drawer * 0.23, -0.315>, 0.012 texture { pigment { rgb <0.7, 0.55, 0.2> } finish { specular 0.6 metallic } } }
    #declare Drawer = Drawer + 1;
  #end
  texture { DarkWood }
}
object { Desk translate <0.45, 0, BackWall - 0.32> }
// a brass lamp on the desk, lit
union {
  cylinder { <0, 0.76, 0>, <0, 0.78, 0>, 0.07 }
  cylinder { <0, 0.78, 0>, <0, 1.05, 0>, 0.012 }
  texture { pigment { rgb <0.7, 0.5, 0.15> } finish { specular 0.6 metallic reflection 0.1 } }
  translate <0.05, 0, BackWall - 0.25>
}
cone { <0, 1.0, 0>, 0.13, <0, 1.16, 0>, 0.07 open
  texture { pigment { rgb <1.0, 0.80, 0.50> } finish { emission 0.55 diffuse 0.5 } }
  translate <0.05, 0, BackWall - 0.25>
}
light_source { <0.05, 1.04, BackWall - 0.25> color rgb <1.0, 0.70, 0.38> * 0.4 fade_distance 0.8 fade_power 2 }

#declare DeskChair = union {
  box { <-0.22, 0.44, -0.22>, <0.22, 0.48, 0.22> }
  #for (Corner, 0, 3)
    cylinder { <0, 0, 0>, <0, 0.44, 0>, 0.02 translate <(mod(Corner, 2) * 2 - 1) * 0.19, 0, (div(Corner, 2) * 2 - 1) * 0.19> }
  #end
  cylinder { <-0.19, 0.48, 0.19>, <-0.19, 0.95, 0.19>, 0.022 }
  cylinder { <0.19, 0.48, 0.19>, <0.19, 0.95, 0.19>, 0.022 }
  box { <-0.21, 0.82, 0.17>, <0.21, 0.94, 0.21> }
  box { <-0.21, 0.62, 0.175>, <0.21, 0.66, 0.205> }
  texture { DarkWood }
}
object { DeskChair rotate y * 200 translate <0.7, 0, BackWall - 0.85> }

// ---------------------------------------------------------------- cabinet with a bow
union {
  object { Round_Box(<-0.4, 0, -0.25>, <0.4, 1.75, 0.25>, 0.015, 0) }
  box { <-0.44, 1.75, -0.28>, <0.44, 1.8, 0.28> }
  // door panels
  box { <-0.34, 0.9, -0.26>, <-0.03, 1.65, -0.25> }
  box { <0.03, 0.9, -0.26>, <0.34, 1.65, -0.25> }
  box { <-0.34, 0.1, -0.26>, <-0.03, 0.8, -0.25> }
  box { <0.03, 0.1, -0.26>, <0.34, 0.8, -0.25> }
  texture { DarkWood }
  translate <-2.55, 0, BackWall - 0.45>
}
#declare BowRed = texture { pigment { rgb <0.75, 0.03, 0.03> } normal { bumps 0.1 scale 0.01 } finish { diffuse 0.8 specular 0.4 roughness 0.02 } }
union {
  torus { 0.09, 0.035 scale <1, 0.55, 1.4> rotate z * 70 translate <-0.1, 0.08, 0> }
  torus { 0.09, 0.035 scale <1, 0.55, 1.4> rotate z * -70 translate <0.1, 0.08, 0> }
  sphere { <0, 0.06, 0>, 0.05 }
  box { <-0.03, -0.18, -0.01>, <0.03, 0.05, 0.01> rotate z * 25 translate <-0.05, 0, -0.2> }
  box { <-0.03, -0.18, -0.01>, <0.03, 0.05, 0.01> rotate z * -25 translate <0.05, 0, -0.2> }
  texture { BowRed }
  translate <-2.55, 1.8, BackWall - 0.5>
}

// ---------------------------------------------------------------- braided rug
// Concentric braids in warm reds, browns, cream and green, oval.
cylinder { <0, 0.002, 0>, <0, 0.012, 0>, 1
  texture {
    pigment {
      cylindrical frequency 9 turbulence 0.01
      color_map {
        [0.00 rgb <0.45, 0.08, 0.06>] [0.16 rgb <0.30, 0.16, 0.08>] [0.32 rgb <0.68, 0.56, 0.38>]
        [0.48 rgb <0.16, 0.25, 0.12>] [0.64 rgb <0.55, 0.12, 0.08>] [0.80 rgb <0.40, 0.30, 0.18>] [1.00 rgb <0.45, 0.08, 0.06>]
      }
      rotate x * 90
    }
    // the braid: short diagonal ridges along every ring
    normal { gradient x 0.5 triangle_wave frequency 60 turbulence 0.02 rotate y * 45 }
    finish { diffuse 0.8 }
  }
  texture {
    pigment { cylindrical frequency 9 color_map { [0 rgbt <0.1, 0.05, 0.03, 0.2>] [0.06 rgbt <0.1, 0.05, 0.03, 1>] [0.94 rgbt <0.1, 0.05, 0.03, 1>] [1 rgbt <0.1, 0.05, 0.03, 0.2>] } rotate x * 90 }
    normal { cylindrical 0.6 frequency 9 rotate x * 90 }
    finish { diffuse 0.8 }
  }
  scale <1.75, 1, 1.0>
  translate <0.0, 0, 0.85>
}

// ---------------------------------------------------------------- fireplace
// A red brick chimney breast at the right edge with a glowing fire.
#declare Brick = texture {
  pigment {
    brick pigment { rgb <0.55, 0.50, 0.44> },
    pigment { granite color_map { [0 rgb <0.45, 0.11, 0.06>] [0.5 rgb <0.58, 0.16, 0.08>] [1 rgb <0.38, 0.09, 0.05>] } scale 0.09 }
    brick_size <0.21, 0.065, 0.1> mortar 0.012
  }
  normal { brick 0.5 brick_size <0.21, 0.065, 0.1> mortar 0.012 }
  finish { diffuse 0.75 }
}
#declare FireplaceFront = 1.9;
difference {
  box { <1.85, 0, FireplaceFront>, <4, Ceiling + 0.1, BackWall + 0.1> }
  // the firebox
  box { <2.15, 0.001, FireplaceFront - 0.1>, <2.85, 0.72, FireplaceFront + 0.45> }
  texture { Brick }
}
// mantel shelf
box { <1.75, 1.05, FireplaceFront - 0.12>, <4, 1.12, FireplaceFront + 0.1> texture { DarkWood } }
// the firebox's soot-black inside
box { <2.15, 0, FireplaceFront + 0.44>, <2.85, 0.72, FireplaceFront + 0.46> pigment { rgb 0.02 } }
// logs and flames
union {
  cylinder { <2.25, 0.07, FireplaceFront + 0.25>, <2.75, 0.09, FireplaceFront + 0.2>, 0.06 }
  cylinder { <2.3, 0.14, FireplaceFront + 0.3>, <2.7, 0.16, FireplaceFront + 0.25>, 0.05 }
  texture { pigment { granite color_map { [0 rgb <0.15, 0.07, 0.03>] [0.7 rgb <0.08, 0.04, 0.02>] [0.9 rgb <1.0, 0.35, 0.05>] [1 rgb <1, 0.6, 0.1>] } scale 0.05 } finish { emission 0.3 diffuse 0.5 } }
}
sphere { 0, 1 hollow pigment { rgbt 1 }
  interior { media { emission <1.0, 0.45, 0.08> * 4 density { spherical density_map { [0 rgb 0] [0.5 rgb 0.3] [1 rgb 1] } turbulence 0.4 } } }
  scale <0.26, 0.24, 0.14> translate <2.5, 0.22, FireplaceFront + 0.25>
}
light_source { <2.5, 0.3, FireplaceFront + 0.05> color rgb <1.0, 0.45, 0.12> * 0.9 fade_distance 1.0 fade_power 2 }

// ---------------------------------------------------------------- the Christmas tree
#declare TreeX = 1.15;
#declare TreeZ = 1.85;
#declare TreeHeight = 2.35;
#declare Needles = texture {
  pigment { granite color_map { [0 rgb <0.015, 0.08, 0.03>] [0.5 rgb <0.04, 0.19, 0.06>] [1 rgb <0.01, 0.06, 0.02>] } scale 0.03 }
  normal { average normal_map { [1 wrinkles 0.9 scale 0.02] [1 bumps 1.2 scale <0.004, 0.004, 0.02>] } }
  finish { diffuse 0.7 specular 0.1 roughness 0.05 }
}
// Tiers of drooping cones, each a little ragged.
#declare TreeShape = union {
  #declare Tier = 0;
  #while (Tier < 7)
    #declare Low = 0.22 + Tier * 0.29;
    #declare Radius = 0.72 * (1 - Tier / 7.4);
    cone { <0, Low, 0>, Radius, <0, Low + 0.55, 0>, 0.02 }
    #declare Tier = Tier + 1;
  #end
}
union {
  object { TreeShape texture { Needles } }
  cylinder { <0, 0, 0>, <0, 0.3, 0>, 0.05 texture { DarkWood } }
  // a red pot-skirt of cloth around the foot
  cone { <0, 0, 0>, 0.32, <0, 0.2, 0>, 0.22 texture { BowRed } }
  // a gold star at the top
  union {
    #for (Point, 0, 4)
      cone { <0, 0, 0>, 0.035, <0, 0.11, 0>, 0 rotate z * Point * 72 }
    #end
    texture { pigment { rgb <1.0, 0.78, 0.25> } finish { emission 0.4 specular 0.7 metallic } }
    translate y * (TreeHeight + 0.06) translate -z * 0.02
  }
  translate <TreeX, 0, TreeZ>
}
// Foliage: drooping twigs all over every tier, so the outline is ragged and
// the surface has depth.
#declare Twig = sphere { 0, 1 scale <0.11, 0.018, 0.045> translate x * 0.07 }
#declare Seed = seed(11);
union {
  #declare Tier = 0;
  #while (Tier < 7)
    #declare Low = 0.22 + Tier * 0.29;
    #declare Base = 0.72 * (1 - Tier / 7.4);
    #declare Twigs = 0;
    #while (Twigs < 300 * (1 - Tier / 7.4))
      #declare Along = pow(rand(Seed), 0.7) * 0.45;
      #declare Radius = Base + (0.02 - Base) * (0.45 - Along) / 0.55;
      object { Twig
        rotate x * (rand(Seed) * 40 - 20) rotate z * (-18 - rand(Seed) * 25)
        translate x * (Radius * (0.8 + rand(Seed) * 0.1))
        rotate y * (rand(Seed) * 360)
        translate y * (Low + 0.45 - Along)
      }
      #declare Twigs = Twigs + 1;
    #end
    #declare Tier = Tier + 1;
  #end
  texture { Needles }
  translate <TreeX, 0, TreeZ>
}

// Lights and baubles hang on the outside of the tiers: the radius of the
// outermost tier at a height.
#macro TreeRadius(Height)
  #local Outer = 0;
  #local Tier = 0;
  #while (Tier < 7)
    #local Low = 0.22 + Tier * 0.29;
    #local Base = 0.72 * (1 - Tier / 7.4);
    #if (Height >= Low & Height <= Low + 0.55)
      #local Outer = max(Outer, Base + (0.02 - Base) * (Height - Low) / 0.55);
    #end
    #local Tier = Tier + 1;
  #end
  Outer
#end
#declare TreeLight = union {
  sphere { 0, 0.018 texture { pigment { rgb <1.0, 0.9, 0.65> } finish { emission 4.0 diffuse 0 } } }
  // a soft halo, as a camera sees a small bright bulb: a disc facing the
  // camera, bright in the middle and fading out
  disc { 0, z, 0.05
    texture { pigment { spherical color_map { [0 rgbt <1, 0.62, 0.28, 1>] [0.45 rgbt <1, 0.66, 0.32, 0.75>] [1 rgbt <1, 0.85, 0.6, 0.1>] } scale 0.05 } finish { emission 1.2 diffuse 0 } }
    translate -z * 0.02
  }
  no_shadow
}
#declare Seed = seed(42);
#declare Count = 0;
#while (Count < 150)
  #declare Height = 0.3 + rand(Seed) * (TreeHeight - 0.4);
  #declare Radius = TreeRadius(Height) + 0.05;
  #declare Angle = rand(Seed) * 360;
  object { TreeLight translate <Radius, Height, 0> rotate y * Angle translate <TreeX, 0, TreeZ> }
  #declare Count = Count + 1;
#end
#declare Count = 0;
#while (Count < 46)
  #declare Height = 0.35 + rand(Seed) * (TreeHeight - 0.55);
  #declare Radius = TreeRadius(Height) + 0.07;
  #declare Angle = rand(Seed) * 360;
  #declare Gold = (rand(Seed) < 0.45);
  sphere { 0, 0.035 + rand(Seed) * 0.015
    texture {
      #if (Gold) pigment { rgb <0.95, 0.65, 0.15> } #else pigment { rgb <0.75, 0.02, 0.02> } #end
      finish { diffuse 0.5 specular 0.8 roughness 0.005 metallic reflection { 0.15 0.35 } }
    }
    translate <Radius, Height, 0> rotate y * Angle translate <TreeX, 0, TreeZ>
  }
  #declare Count = Count + 1;
#end
// The lights' warm glow on everything around the tree.
light_source { <TreeX - 0.3, 1.2, TreeZ - 0.7> color rgb <1.0, 0.8, 0.5> * 0.55 fade_distance 1.2 fade_power 2 shadowless }
light_source { <TreeX, 1.6, TreeZ - 0.2> color rgb <1.0, 0.8, 0.5> * 0.35 fade_distance 1.0 fade_power 2 }

// ---------------------------------------------------------------- presents
#macro Present(Size, Paper, Ribbon)
  union {
    box { <-Size.x / 2, 0, -Size.z / 2>, <Size.x / 2, Size.y, Size.z / 2> texture { Paper } }
    union {
      box { <-0.018, -0.001, -Size.z / 2 - 0.003>, <0.018, Size.y + 0.003, Size.z / 2 + 0.003> }
      box { <-Size.x / 2 - 0.003, -0.001, -0.018>, <Size.x / 2 + 0.003, Size.y + 0.003, 0.018> }
      torus { 0.035, 0.012 rotate x * 90 scale <1, 1.2, 0.8> rotate y * 30 translate <-0.03, Size.y + 0.03, 0> }
      torus { 0.035, 0.012 rotate x * 90 scale <1, 1.2, 0.8> rotate y * -30 translate <0.03, Size.y + 0.03, 0> }
      texture { Ribbon }
    }
  }
#end
#declare Shiny = finish { diffuse 0.7 specular 0.35 roughness 0.02 }
#declare GoldRibbon = texture { pigment { rgb <0.9, 0.65, 0.15> } finish { specular 0.6 metallic } }
#declare SilverRibbon = texture { pigment { rgb 0.8 } finish { specular 0.6 metallic } }
#declare RedPaper = texture { pigment { checker rgb <0.7, 0.03, 0.03>, rgb <0.6, 0.02, 0.02> scale 0.03 } finish { Shiny } }
#declare GreenPaper = texture { pigment { rgb <0.05, 0.35, 0.1> } finish { Shiny } }
#declare BluePaper = texture { pigment { gradient x color_map { [0 rgb <0.05, 0.12, 0.5>] [0.5 rgb <0.05, 0.12, 0.5>] [0.5 rgb <0.85, 0.85, 0.9>] [1 rgb <0.85, 0.85, 0.9>] } scale 0.05 rotate y * 45 } finish { Shiny } }
#declare GoldPaper = texture { pigment { rgb <0.85, 0.6, 0.15> } finish { diffuse 0.6 specular 0.6 metallic roughness 0.02 } }
#declare WhitePaper = texture { pigment { spotted color_map { [0 rgb 0.9] [0.7 rgb 0.9] [0.72 rgb <0.7, 0.05, 0.05>] [1 rgb <0.7, 0.05, 0.05>] } scale 0.015 } finish { Shiny } }

// between Father Christmas and the tree
object { Present(<0.34, 0.26, 0.3>, RedPaper, GoldRibbon) rotate y * 15 translate <0.05, 0, 1.05> }
object { Present(<0.22, 0.18, 0.22>, GreenPaper, SilverRibbon) rotate y * -20 translate <0.08, 0.26, 1.07> }
object { Present(<0.26, 0.16, 0.36>, BluePaper, GoldRibbon) rotate y * 40 translate <0.45, 0, 0.85> }
object { Present(<0.2, 0.2, 0.2>, GoldPaper, GoldRibbon) rotate y * -10 translate <0.36, 0, 1.35> }
// under the tree
object { Present(<0.36, 0.22, 0.3>, WhitePaper, GoldRibbon) rotate y * 25 translate <0.95, 0, 1.3> }
object { Present(<0.28, 0.3, 0.28>, GreenPaper, GoldRibbon) rotate y * 5 translate <1.45, 0, 1.32> }
object { Present(<0.24, 0.14, 0.22>, RedPaper, SilverRibbon) rotate y * -30 translate <1.2, 0, 1.05> }
object { Present(<0.2, 0.16, 0.2>, BluePaper, SilverRibbon) rotate y * 10 translate <1.68, 0, 1.55> }

// ---------------------------------------------------------------- wing armchair
#declare Upholstery = texture {
  pigment { rgb <0.22, 0.32, 0.48> }
  normal { bumps 0.25 scale 0.004 }
  finish { diffuse 0.75 specular 0.05 roughness 0.1 }
}
#declare Armchair = union {
  // seat cushion
  object { Round_Box(<-0.33, 0.3, -0.42>, <0.33, 0.47, 0.28>, 0.05, 1) }
  // base
  object { Round_Box(<-0.45, 0.08, -0.45>, <0.45, 0.32, 0.36>, 0.03, 1) }
  // back
  object { Round_Box(<-0.42, 0.3, 0.22>, <0.42, 1.28, 0.4>, 0.07, 1) }
  // wings
  object { Round_Box(<-0.46, 0.62, -0.12>, <-0.34, 1.24, 0.36>, 0.05, 1) }
  object { Round_Box(<0.34, 0.62, -0.12>, <0.46, 1.24, 0.36>, 0.05, 1) }
  // rolled arms
  object { Round_Box(<-0.48, 0.3, -0.46>, <-0.32, 0.62, 0.3>, 0.05, 1) }
  object { Round_Box(<0.32, 0.3, -0.46>, <0.48, 0.62, 0.3>, 0.05, 1) }
  cylinder { <-0.4, 0.62, -0.47>, <-0.4, 0.62, 0.3>, 0.085 }
  cylinder { <0.4, 0.62, -0.47>, <0.4, 0.62, 0.3>, 0.085 }
  texture { Upholstery }
}
#declare ChairLegs = union {
  #for (Corner, 0, 3)
    cone { <0, 0, 0>, 0.02, <0, 0.09, 0>, 0.03 translate <(mod(Corner, 2) * 2 - 1) * 0.4, 0, (div(Corner, 2) * 2 - 1) * 0.38> }
  #end
  texture { DarkWood }
}

// ---------------------------------------------------------------- Father Christmas
#declare SuitRed = texture { pigment { rgb <0.62, 0.02, 0.02> } normal { bumps 0.2 scale 0.006 } finish { diffuse 0.8 specular 0.15 roughness 0.05 } }
#declare Fur = texture { pigment { rgb <0.92, 0.90, 0.86> } normal { granite 0.5 scale 0.01 } finish { diffuse 0.85 } }
#declare Beard = texture { pigment { rgb <0.95, 0.94, 0.92> } normal { wrinkles 0.9 scale <0.01, 0.04, 0.01> } finish { diffuse 0.85 } }
#declare Skin = texture { pigment { rgb <0.88, 0.56, 0.44> } finish { diffuse 0.8 specular 0.1 } }
#declare Boot = texture { pigment { rgb 0.02 } finish { diffuse 0.5 specular 0.6 roughness 0.01 reflection 0.03 } }
#declare Buckle = texture { pigment { rgb <0.95, 0.72, 0.2> } finish { specular 0.7 metallic reflection 0.1 } }

#declare Santa = union {
  // coat body and a round belly
  sphere { 0, 1 scale <0.25, 0.32, 0.2> translate <0, 0.78, 0.06> texture { SuitRed } }
  sphere { 0, 1 scale <0.25, 0.21, 0.23> translate <0, 0.62, -0.04> texture { SuitRed } }
  // fur down the front, following the belly, and round the hem
  intersection {
    union {
      sphere { 0, 1 scale <0.25, 0.32, 0.2> * 1.05 translate <0, 0.78, 0.06> }
      sphere { 0, 1 scale <0.25, 0.21, 0.23> * 1.05 translate <0, 0.62, -0.04> }
    }
    box { <-0.035, 0.45, -1>, <0.035, 1.0, 0> }
    texture { Fur }
  }
  torus { 0.22, 0.035 scale <1.08, 1, 1.05> translate <0, 0.49, -0.03> texture { Fur } }
  // belt
  torus { 0.235, 0.03 scale <1.04, 1, 0.97> translate <0, 0.66, -0.04> texture { Boot } }
  box { <-0.05, 0.63, -0.31>, <0.05, 0.69, -0.26> texture { Buckle } }
  // legs: thighs forward on the seat, shins down, black boots
  #for (Side, -1, 1, 2)
    cylinder { <Side * 0.12, 0.53, 0.05>, <Side * 0.14, 0.55, -0.38>, 0.095 texture { SuitRed } }
    sphere { <Side * 0.14, 0.55, -0.38>, 0.095 texture { SuitRed } }
    cylinder { <Side * 0.14, 0.52, -0.4>, <Side * 0.16, 0.2, -0.46>, 0.08 texture { SuitRed } }
    torus { 0.08, 0.025 translate <Side * 0.16, 0.23, -0.455> texture { Fur } }
    union {
      cylinder { <Side * 0.16, 0.02, -0.46>, <Side * 0.16, 0.22, -0.46>, 0.075 }
      sphere { 0, 1 scale <0.075, 0.05, 0.13> translate <Side * 0.165, 0.04, -0.54> }
      texture { Boot }
    }
    // arms resting on the chair's arms, white cuffs, black gloves
    cone { <Side * 0.24, 0.98, 0.08>, 0.085, <Side * 0.31, 0.72, 0.0>, 0.07 texture { SuitRed } }
    sphere { <Side * 0.31, 0.72, 0.0>, 0.07 texture { SuitRed } }
    cylinder { <Side * 0.31, 0.72, 0.0>, <Side * 0.36, 0.72, -0.3>, 0.065 texture { SuitRed } }
    torus { 0.065, 0.022 rotate x * 90 translate <Side * 0.36, 0.72, -0.3> texture { Fur } }
    sphere { 0, 1 scale <0.05, 0.045, 0.07> translate <Side * 0.365, 0.72, -0.36> texture { Boot } }
    sphere { <Side * 0.22, 1.0, 0.08>, 0.09 texture { SuitRed } }
  #end
  // head
  sphere { <0, 1.19, 0.02>, 0.12 texture { Skin } }
  sphere { <0, 1.18, -0.105>, 0.024 texture { pigment { rgb <0.9, 0.45, 0.38> } finish { diffuse 0.8 specular 0.2 } } }
  sphere { <-0.042, 1.225, -0.095>, 0.012 texture { pigment { rgb 0.02 } finish { specular 0.8 } } }
  sphere { <0.042, 1.225, -0.095>, 0.012 texture { pigment { rgb 0.02 } finish { specular 0.8 } } }
  // eyebrows, moustache and the long white beard over the chest
  sphere { 0, 1 scale <0.035, 0.012, 0.015> translate <-0.045, 1.255, -0.1> texture { Beard } }
  sphere { 0, 1 scale <0.035, 0.012, 0.015> translate <0.045, 1.255, -0.1> texture { Beard } }
  sphere { 0, 1 scale <0.05, 0.022, 0.03> rotate z * 12 translate <-0.038, 1.15, -0.11> texture { Beard } }
  sphere { 0, 1 scale <0.05, 0.022, 0.03> rotate z * -12 translate <0.038, 1.15, -0.11> texture { Beard } }
  blob {
    threshold 0.5
    sphere { <0, 1.1, -0.07>, 0.15, 1 }
    sphere { <0, 1.0, -0.13>, 0.16, 1 }
    sphere { <0, 0.9, -0.16>, 0.12, 1 }
    sphere { <-0.09, 1.1, -0.05>, 0.1, 1 }
    sphere { <0.09, 1.1, -0.05>, 0.1, 1 }
    sphere { <-0.07, 0.98, -0.1>, 0.1, 1 }
    sphere { <0.07, 0.98, -0.1>, 0.1, 1 }
    texture { Beard }
  }
  // hat: fur band, red cone flopping to one side, white bobble
  torus { 0.118, 0.032 scale <1, 1.1, 1> translate <0, 1.28, 0.02> texture { Fur } }
  cone { <0, 1.29, 0.02>, 0.12, <0.05, 1.47, 0.06>, 0.04 texture { SuitRed } }
  cone { <0.05, 1.47, 0.06>, 0.04, <0.15, 1.44, 0.08>, 0.015 texture { SuitRed } }
  sphere { <0.16, 1.43, 0.08>, 0.036 texture { Fur } }
}

union {
  object { Armchair }
  object { ChairLegs }
  object { Santa translate <0, 0, 0.02> }
  rotate y * -18
  translate <-0.85, 0, 1.2>
}

// ---------------------------------------------------------------- garland along the top
// Evergreen swags with small warm lights, hung just in front of the camera's
// view so they run along the top edge of the picture.
#declare GarlandZ = -0.35;
#declare GarlandTop = 2.02;
#declare Seed = seed(5);
#declare Step = 0;
#while (Step < 260)
  #declare Along = -2.6 + Step * 5.2 / 260;
  #declare Swing = mod(Along + 2.6, 1.3) / 1.3;
  #declare Sag = 0.16 * sin(Swing * pi);
  sphere { <Along, GarlandTop - Sag, GarlandZ>, 0.045
    texture { Needles }
  }
  #if (mod(Step, 4) = 0)
    sphere { <Along + (rand(Seed) - 0.5) * 0.02, GarlandTop - Sag - 0.035 + (rand(Seed) - 0.5) * 0.04, GarlandZ - 0.045>, 0.009
      texture { pigment { rgb <1.0, 0.85, 0.5> } finish { emission 3 diffuse 0 } } no_shadow
    }
  #end
  #declare Step = Step + 1;
#end
