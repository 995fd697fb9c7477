// The gift parcel, one cube wrapped in panel paper, seen in one of three
// tumbling views (declare View=1, 2 or 3). The panels are image maps that
// kf_artconv draws from tools/art/maps/*.txt into the render folder.
#version 3.7;
#ifndef (View) #declare View = 1; #end

global_settings { assumed_gamma 1.0 }
// The key colour must come out exactly (0,115,0): the converter keys on it.
background { srgb <0, 115, 0> / 255 }

#macro Panel(File)
  box { <0, 0, 0>, <1, 1, 0.001>
    pigment { image_map { ppm File gamma srgb once } }
    finish { ambient 0 emission 0.12 diffuse 0.8 specular 0.12 roughness 0.04 }
    translate <-0.5, -0.5, -0.5005>
  }
#end

#declare Parcel = union {
  object { Panel("bauble.ppm") }                                // front, towards -z
  object { Panel("reindeer.ppm") rotate <0, -90, 0> }           // right side, +x
  object { Panel("star.ppm") rotate <90, 0, 0> }                // top, +y
  object { Panel("head.ppm") rotate <0, 90, 0> }                // left side, -x
  object { Panel("star.ppm") rotate <0, 180, 0> }               // back
  object { Panel("head.ppm") rotate <-90, 0, 0> }               // bottom
  box { -0.499, 0.499 pigment { rgb <0.8, 0.6, 0.1> } }          // shows through nowhere; closes the seams
}

// Turned about the upright axis first, then tipped, then rolled, so each
// view's panel in front stays where the turn put it.
#switch (View)
  #case (1)  // turned and tilted, the bauble panel in front
    #declare Yaw = 32; #declare Pitch = -24; #declare Roll = -12; #declare Distance = 3.9;
    #declare Shift = <0, 0.12, 0>;
  #break
  #case (2)  // nearly square-on, the reindeer panel in front
    #declare Yaw = 101; #declare Pitch = 11; #declare Roll = 2; #declare Distance = 3.2;
    #declare Shift = <0.02, -0.08, 0>;
  #break
  #case (3)  // tilted the other way
    #declare Yaw = -34; #declare Pitch = 22; #declare Roll = 18; #declare Distance = 3.75;
    #declare Shift = <-0.06, -0.02, 0>;
  #break
#end

// Perspective makes a tipped cube's outline lopsided; Shift puts it back in
// the middle of the picture, clear of the border.
object { Parcel rotate y * Yaw rotate x * Pitch rotate z * Roll translate Shift }

camera {
  perspective
  location <0, 0, -Distance>
  look_at <0, 0, 0>
  right x * image_width / image_height
  angle 32
}

light_source { <-3, 4, -5> color rgb 1.1 }
light_source { <4, 1, -3> color rgb 0.35 shadowless }
