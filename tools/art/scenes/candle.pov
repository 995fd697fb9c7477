// The candle: one burning pillar of cream wax with drips down its sides, a
// tall flame with an orange glow, close up against a near-black room.
#version 3.7;
global_settings { assumed_gamma 1.0 max_trace_level 12 }
background { rgb <0.006, 0.004, 0.003> }

#declare WaxColour = <1.0, 0.92, 0.74>;
#declare Wax = texture {
  pigment { rgb WaxColour }
  normal { bumps 0.08 scale 0.15 }
  finish { ambient 0 diffuse 0.75 specular 0.25 roughness 0.03 }
}
// Light from the flame seems to shine through the wax near the top, a cheap
// stand-in for translucency.
#declare WaxGlow = texture {
  pigment { gradient y color_map { [0 rgb WaxColour * 0.04] [0.75 rgb WaxColour * 0.14] [1 rgb <1, 0.7, 0.35> * 0.6] } scale 3.0 }
  finish { ambient 0 emission 1 diffuse 0 }
}
#declare CandleTexture = texture { Wax } texture { WaxGlow finish { emission 0.5 } pigment { gradient y color_map { [0 rgbt <1,0.8,0.5,1>] [0.6 rgbt <1,0.8,0.5,0.9>] [1 rgbt <1,0.72,0.42,0.35>] } scale 3.0 } }

#declare Height = 3.0;
#declare Drip = blob {
  threshold 0.5
  cylinder { <0, 0, 0>, <0, -1, 0>, 0.15, 1 }
  sphere { <0, -1.0, 0>, 0.2, 1 }
  sphere { <0, -0.1, 0.05>, 0.22, 1 }
}

// The pillar with its rim melted lower towards the middle, and drips running
// down from the rim at a few places.
#declare Pillar = union {
  difference {
    cylinder { <0, 0, 0>, <0, Height, 0>, 1 }
    // the hollow burnt into the top
    sphere { <0, Height + 0.55, 0>, 0.95 scale <1, 0.75, 1> }
  }
  torus { 0.93, 0.08 translate y * (Height - 0.02) }
  #declare Seed = seed(7);
  #declare Index = 0;
  #while (Index < 9)
    #declare Angle = Index * 40 + rand(Seed) * 22;
    #declare Length = 0.35 + rand(Seed) * 1.3;
    object { Drip scale <1, Length, 1> translate <0, Height + 0.02, -0.98> rotate y * Angle }
    #declare Index = Index + 1;
  #end
  // wax pooled at the foot
  torus { 1.0, 0.07 scale <1, 0.8, 1> translate y * 0.04 }
}
object { Pillar texture { CandleTexture } }

// Wick: a short black thread, bent, with a glowing tip.
union {
  cylinder { <0, Height - 0.25, 0>, <0, Height + 0.18, 0>, 0.028 }
  sphere { <0.02, Height + 0.2, 0>, 0.032 }
  pigment { rgb 0.02 } finish { ambient 0 diffuse 0.2 }
}
sphere { <0.02, Height + 0.22, 0>, 0.03 pigment { rgb <1, 0.35, 0.05> } finish { ambient 0 emission 1.5 diffuse 0 } }

// The flame: glowing media in a tall teardrop, white at the core, yellow
// further out, an orange rim, blue at the very bottom.
#declare FlameBase = Height + 0.12;
#declare Flame = sphere { 0, 1
  hollow
  pigment { rgbt 1 }
  interior {
    media {
      emission 1
      density {
        spherical
        density_map {
          [0.00 rgb 0]
          [0.20 rgb <1.0, 0.30, 0.02> * 2]
          [0.45 rgb <1.0, 0.62, 0.12> * 5]
          [0.75 rgb <1.0, 0.90, 0.55> * 9]
          [1.00 rgb <1.0, 0.98, 0.90> * 14]
        }
      }
      density { gradient y color_map { [0 rgb 0.5] [0.35 rgb 1] [1 rgb 1] } translate -y * 0.6 scale 1.6 }
    }
  }
  scale <0.21, 0.95, 0.21>
  translate y * (FlameBase + 0.78)
}
object { Flame }
// Blue base of the flame.
sphere { 0, 1 hollow pigment { rgbt 1 }
  interior { media { emission <0.15, 0.25, 1.0> * 3 density { spherical density_map { [0 rgb 0] [1 rgb 1] } } } }
  scale <0.13, 0.1, 0.13> translate y * (FlameBase + 0.06)
}
// The glow around the flame, faint and orange.
sphere { 0, 1 hollow pigment { rgbt 1 }
  interior { media { emission <1.0, 0.45, 0.08> * 0.3 density { spherical density_map { [0 rgb 0] [0.6 rgb 0.4] [1 rgb 1] } poly_wave 2.2 } } }
  scale <1.0, 1.6, 1.0> translate y * (FlameBase + 0.75)
}

light_source { <0, FlameBase + 0.5, 0> color rgb <1.0, 0.75, 0.45> * 2.2
  fade_distance 1.2 fade_power 2
  looks_like { sphere { 0, 0.01 pigment { rgbt 1 } } }
}
// A little fill from the front so the wax shows its drips against the dark.
light_source { <-2.5, 3.6, -7> color rgb <1.0, 0.80, 0.55> * 0.8 }
light_source { <3, 1.0, -6> color rgb <0.9, 0.6, 0.35> * 0.12 shadowless }

camera {
  perspective
  location <0, 3.2, -9.6>
  look_at <0, 2.72, 0>
  right x * image_width / image_height
  angle 17.5
}
